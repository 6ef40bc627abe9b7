#pragma once

// The one-line description of a login credential, as the connection centre's credential list
// and the connection form's credential choice show it.

#include <string>

#include "config/connections.hpp"
#include "config/credential.hpp"

namespace tarnwick::dialogs::credential_form {

// "Password", or "Private key · <key name>": the stored key's name when the credential names a
// key the catalogue still has, else the key file's name. With neither the text ends with the
// separator, so a credential whose key went away still reads as a key credential.
std::string credential_summary(const config::Credential& c, const config::Connections& catalogue);

}  // namespace tarnwick::dialogs::credential_form
