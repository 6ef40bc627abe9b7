#pragma once

// What a flow wanted to do once the vault exists and is unlocked. It waits in a single-use cell
// while the set-up or unlock dialog is open; the secrets it carries wipe themselves when it is
// dropped without running.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "config/proxy.hpp"
#include "session/reply_slot.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::dialogs::key_picker {
class KeyPicker;
}

namespace tarnwick::app::vaults {

// The subtitle of a running login's password question: the connection's name and the address
// that asks, or the address alone where the name is that host as it was typed (a quick
// connection). The machine's own address stands in where the login names no server of its own.
std::string login_subtitle(const std::string& name, const std::string& host,
                           const std::string& address);
std::string login_subtitle(const std::string& name, const model::Machine& machine);

// A password the running login of an automatically logging-in connection asks for. Its reply
// channel sits in a shared single-use slot: the first answer takes it.
struct AutoAsk {
  config::Connection connection;  // in its effective form
  model::Machine machine;
  std::optional<base::SecretBytes> secret;
  session::ReplySlot<base::SecretBytes> reply;
  // The login's attempt: a second request of the same attempt means the server said no.
  std::uint64_t attempt = 0;
  // What a typed answer answers, for the broker to give it to the same question again.
  std::string login;
  ssh::LoginQuestion question;

  // Sends the secret (or no answer without one) once; what was not delivered is wiped.
  void answer();
};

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
struct PrepareRoute {
  connect::Pending pending;
};
struct AutoPassword {
  AutoAsk ask;
};
struct AutoRemember {
  AutoAsk ask;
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
// A proxy password typed with Remember: saved, and the route goes on with it.
struct ProxyPassword {
  connect::Pending pending;
  config::network::Proxy proxy;
  base::SecretBytes secret;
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

using Then =
    std::variant<then::Nothing, then::ConnectSaved, then::ConnectSaving, then::Begin,
                 then::PrepareRoute, then::AutoPassword, then::AutoRemember, then::SaveProxySecret,
                 then::SaveCredentialSecret, then::CopyToCredential, then::ProxyPassword,
                 then::ImportKeyFile, then::ImportKeyText, then::Forget>;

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

// The single-use cells a dialog's continuation waits in: the first step that takes the value
// empties the cell, so a continuation runs at most once and an empty cell means the flow ended.
using ThenCell = std::shared_ptr<std::optional<Then>>;
using MasterCell = std::shared_ptr<std::optional<MasterFor>>;

}  // namespace tarnwick::app::vaults
