#pragma once

// What a flow wanted to do once the vault exists and is unlocked. It waits in a single-use cell
// while the set-up or unlock dialog is open; the secrets it carries wipe themselves when it is
// dropped without running.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "config/proxy.hpp"
#include "terminal/app/connect/records.hpp"

namespace tarnwick::dialogs::key_picker {
class KeyPicker;
}

namespace tarnwick::app::vaults {

namespace then {
struct Nothing {};
struct ConnectSaved {
  connect::Pending pending;
};
struct ConnectSaving {
  connect::Pending pending;
  base::SecretBytes secret;
};
struct Begin {
  connect::Pending pending;
};
struct SaveProxySecret {
  config::network::Proxy proxy;
  base::SecretBytes secret;
};
struct SaveCredentialSecret {
  config::Credential credential;
  base::SecretBytes secret;
};
struct CopyToCredential {
  std::string secret_id;
  config::Credential credential;
};
struct Forget {
  std::string secret_id;
};
// A key file, already read off the UI thread, to go into the vault for the picker that asked.
struct ImportKeyFile {
  std::filesystem::path path;
  base::SecretBytes text;
  QPointer<dialogs::key_picker::KeyPicker> picker;
};
// Key text pasted for a picker, with the passphrase already checked against it.
struct Pasted {
  std::string name;
  base::SecretBytes text;
  std::optional<base::SecretBytes> passphrase;
  QPointer<dialogs::key_picker::KeyPicker> picker;
};
struct ImportKeyText {
  Pasted pasted;
};
}  // namespace then

using Then = std::variant<then::Nothing, then::ConnectSaved, then::ConnectSaving, then::Begin,
                          then::SaveProxySecret, then::SaveCredentialSecret, then::CopyToCredential,
                          then::Forget, then::ImportKeyFile, then::ImportKeyText>;

// Why the master prompt is open.
namespace master_for {
struct Unlock {
  Then then;
};
struct DeviceKeyOn {};
struct DeviceKeyOff {};
struct RecoveryCode {};
}  // namespace master_for
using MasterFor = std::variant<master_for::Unlock, master_for::DeviceKeyOn,
                               master_for::DeviceKeyOff, master_for::RecoveryCode>;

}  // namespace tarnwick::app::vaults
