#pragma once

// What a flow wanted to do once the vault exists and is unlocked. It waits in a single-use cell
// while the set-up or unlock dialog is open; the secrets it carries wipe themselves when it is
// dropped without running.

#include <string>
#include <variant>

#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "config/proxy.hpp"
#include "terminal/app/connect/records.hpp"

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
}  // namespace then

using Then = std::variant<then::Nothing, then::ConnectSaved, then::ConnectSaving, then::Begin,
                          then::SaveProxySecret, then::SaveCredentialSecret, then::CopyToCredential,
                          then::Forget>;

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
