#pragma once

// The summary of the vault that the Vault page of the settings shows: what is saved in it, the
// private keys kept there and how many connections use each, and the vault's state. The shell
// builds it afresh and hands a copy to every open settings dialog.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/credential.hpp"

namespace tarnwick::model {

struct SavedSecret {
  std::string id;  // the secret id, as the broker names the entry
  std::string title;
  std::string detail;
  bool operator==(const SavedSecret&) const = default;
};

struct VaultKey {
  config::StoredKey key;
  std::size_t users = 0;  // saved connections that log in with it
  bool operator==(const VaultKey&) const = default;
};

struct VaultInfo {
  std::vector<SavedSecret> saved;
  std::vector<VaultKey> keys;
  bool exists = false;  // also while a job holds it
  bool unlocked = false;
  bool device_key = false;
  // Without a vault: why the file there could not be opened, in the user's language, and
  // whether a new vault can be set up (not while that file is still in its place).
  std::optional<std::string> problem;
  bool may_set_up = true;
  bool operator==(const VaultInfo&) const = default;
};

// What the Vault page asks the shell to do.
namespace vault_action {
struct SetUp {};
struct Unlock {};
struct Lock {};
struct ChangeMasterPassword {};
struct DeviceKeyOn {};
struct DeviceKeyOff {};
struct ShowRecovery {};
struct Forget {
  std::string secret_id;
};
struct RemoveKey {
  std::string key_id;
};
struct Clear {};
}  // namespace vault_action
using VaultAction =
    std::variant<vault_action::SetUp, vault_action::Unlock, vault_action::Lock,
                 vault_action::ChangeMasterPassword, vault_action::DeviceKeyOn,
                 vault_action::DeviceKeyOff, vault_action::ShowRecovery, vault_action::Forget,
                 vault_action::RemoveKey, vault_action::Clear>;

}  // namespace tarnwick::model
