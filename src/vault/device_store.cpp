/*
 * Keeps a 16-byte device key for each vault, either in a file under a directory or in a map
 * guarded by a mutex. Both stores find the key by the same name, made from the vault id. In both,
 * a missing key is a success with an empty optional, so callers must check for an error and for an
 * empty value separately.
 */
#include "vault/device_store.hpp"

#include <cerrno>
#include <system_error>

#include "base/log.hpp"
#include "config/location.hpp"
#include "vault/b64.hpp"
#include "vault/private_file.hpp"

namespace tarnwick::vault {

// The URL-safe alphabet has no '/', which would otherwise split the name into two path parts.
std::string device_key_name(VaultId vault_id) {
  return "device-key-" + b64::encode_url_nopad(vault_id);
}

std::filesystem::path FileStore::path(VaultId vault_id) const {
  return dir_ / (device_key_name(vault_id) + ".key");
}

base::Result<std::optional<base::SecretBytes>, std::string> FileStore::load(VaultId vault_id) {
  // Sixteen bytes; a little room so a wrong size is reported rather than refused.
  auto bytes = read_all(path(vault_id), 4096);
  if (!bytes) {
    // No file is an ordinary state, not a failure; other read errors reach the caller as text.
    if (bytes.error() == std::errc::no_such_file_or_directory)
      return std::optional<base::SecretBytes>{};
    return base::err(bytes.error().message());
  }
  if (bytes->size() != 16) {
    log::warn("vault: device key file has {} bytes, not 16; treating it as missing", bytes->size());
    return std::optional<base::SecretBytes>{};
  }
  return std::optional<base::SecretBytes>(std::move(bytes).value());
}

base::Result<void, std::string> FileStore::save(VaultId vault_id,
                                                std::span<const std::uint8_t, 16> key) {
  // The directory has to exist before the key file can be written into it.
  if (auto made = config::location::make_private_dirs(dir_); !made)
    return base::err(made.error().text());
  auto target = path(vault_id);
  auto w = replace_private(target, key);
  if (!w) return base::err(w.error().message());
  return base::Ok{};
}

base::Result<void, std::string> FileStore::remove(VaultId vault_id) {
  std::error_code ec;
  std::filesystem::remove(path(vault_id), ec);
  // Removing a key that is not there counts as success, so the call can be repeated.
  if (ec && ec != std::errc::no_such_file_or_directory) return base::err(ec.message());
  return base::Ok{};
}

base::Result<std::optional<base::SecretBytes>, std::string> MemoryDeviceStore::load(
    VaultId vault_id) {
  // The lock is held until the result is built, so a save or remove on another thread cannot
  // change the entry meanwhile.
  std::lock_guard lock(mu_);
  auto it = keys_.find(device_key_name(vault_id));
  if (it == keys_.end()) return std::optional<base::SecretBytes>{};
  return std::optional<base::SecretBytes>(it->second);
}

base::Result<void, std::string> MemoryDeviceStore::save(VaultId vault_id,
                                                        std::span<const std::uint8_t, 16> key) {
  std::lock_guard lock(mu_);
  // A second save for the same vault replaces the key; a plain insert would keep the old one.
  keys_.insert_or_assign(device_key_name(vault_id), base::SecretBytes(key.data(), key.size()));
  return base::Ok{};
}

base::Result<void, std::string> MemoryDeviceStore::remove(VaultId vault_id) {
  std::lock_guard lock(mu_);
  keys_.erase(device_key_name(vault_id));
  return base::Ok{};
}

namespace device {
std::unique_ptr<DeviceKeyStore> platform_device_store(std::filesystem::path data_dir) {
  return std::make_unique<FileStore>(std::move(data_dir));
}
}  // namespace device

}  // namespace tarnwick::vault
