/*
 * Words a credential by its kind: a password gets a fixed text, a key gets a prefix and a name.
 */
#include "terminal/dialogs/credential_summary.hpp"

#include "base/utf8.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::dialogs::credential_form {

std::string credential_summary(const config::Credential& c, const config::Connections& catalogue) {
  using i18n::Key;
  if (c.kind == config::CredentialKind::Password)
    return std::string(i18n::t(Key::form_auth_password));
  std::string out(i18n::t(Key::form_auth_key));
  out += " \u00b7 ";
  // An id the catalogue no longer has gives null here, just like no id, and key_path then supplies
  // the name.
  const config::StoredKey* key = c.key_id ? catalogue.key(*c.key_id) : nullptr;
  if (key) {
    out += key->name;
  } else if (c.key_path && c.key_path->has_filename()) {
    out += base::lossy_utf8(c.key_path->filename().native());
  }
  return out;
}

}  // namespace tarnwick::dialogs::credential_form
