#pragma once

// Where a vault's device key lives: one owner-only file per vault beside vault.json, or a map in
// memory (for reading a vault without touching the real store).

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"

namespace tarnwick::vault {

using VaultId = std::span<const std::uint8_t>;

// "device-key-" and the vault id in URL-safe Base64 without padding.
std::string device_key_name(VaultId vault_id);

// Failures are short texts; the vault wraps them as Error::DeviceStore.
class DeviceKeyStore {
 public:
  virtual ~DeviceKeyStore() = default;
  // The 16-byte key, or nothing when this computer has none for the vault.
  virtual base::Result<std::optional<base::SecretBytes>, std::string> load(VaultId vault_id) = 0;
  virtual base::Result<void, std::string> save(VaultId vault_id,
                                               std::span<const std::uint8_t, 16> key) = 0;
  // Success also when there was no key.
  virtual base::Result<void, std::string> remove(VaultId vault_id) = 0;
};

class FileStore final : public DeviceKeyStore {
 public:
  explicit FileStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::filesystem::path path(VaultId vault_id) const;

  // A key file of any length but 16 counts as no key: the user is then asked for the recovery
  // code, which writes a good file again, instead of being stuck with an error.
  base::Result<std::optional<base::SecretBytes>, std::string> load(VaultId vault_id) override;
  // Through a temporary file and a rename, mode 0600 whatever the old file had.
  base::Result<void, std::string> save(VaultId vault_id,
                                       std::span<const std::uint8_t, 16> key) override;
  base::Result<void, std::string> remove(VaultId vault_id) override;

 private:
  std::filesystem::path dir_;
};

class MemoryDeviceStore final : public DeviceKeyStore {
 public:
  base::Result<std::optional<base::SecretBytes>, std::string> load(VaultId vault_id) override;
  base::Result<void, std::string> save(VaultId vault_id,
                                       std::span<const std::uint8_t, 16> key) override;
  base::Result<void, std::string> remove(VaultId vault_id) override;

 private:
  std::mutex mu_;
  std::map<std::string, base::SecretBytes> keys_;
};

namespace device {
std::unique_ptr<DeviceKeyStore> platform_device_store(std::filesystem::path data_dir);
}

}  // namespace tarnwick::vault
