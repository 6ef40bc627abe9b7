#pragma once

// The one store of saved secrets: vault.json in the data directory, opened by the master password
// (and the device key when it is on). Not thread-safe: its owner lends it to one background job
// at a time, since key derivation takes a noticeable time.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "secure/secret_key.hpp"
#include "vault/device_store.hpp"
#include "vault/error.hpp"
#include "vault/file_format.hpp"
#include "vault/keys.hpp"
#include "vault/recovery_code.hpp"

namespace tarnwick::vault {

inline constexpr std::size_t kMinPasswordChars = 12;

// Counts characters, not bytes.
base::Result<void, Error> check_password(std::string_view password);

class Vault {
 public:
  static std::filesystem::path path_in(const std::filesystem::path& data_dir);

  // A new unlocked vault; `cost` other than the default is for tests and benchmarks only.
  static base::Result<Vault, Error> create(const std::filesystem::path& data_dir,
                                           std::string_view password,
                                           std::unique_ptr<DeviceKeyStore> store,
                                           KdfCost cost = kCreateCost);
  // A locked vault, or nothing when the directory has no vault file.
  static base::Result<std::optional<Vault>, Error> open(const std::filesystem::path& data_dir,
                                                        std::unique_ptr<DeviceKeyStore> store);

  base::Result<void, Error> unlock(std::string_view password);
  base::Result<void, Error> unlock_with(std::string_view password,
                                        std::optional<DeviceKeyView> device);
  base::Result<void, Error> unlock_with_recovery(std::string_view password,
                                                 std::string_view recovery_code);
  void lock() { key_.reset(); }
  bool is_locked() const { return !key_.has_value(); }
  bool device_key_on() const { return file_.device_key; }

  // Nothing when there is no such entry (locked or not).
  base::Result<std::optional<base::SecretBytes>, Error> get(std::string_view name) const;
  base::Result<void, Error> put(std::string_view name, std::span<const std::uint8_t> value);
  base::Result<void, Error> put(std::string_view name, std::string_view value) {
    return put(name, std::span<const std::uint8_t>(
                         reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
  }
  base::Result<void, Error> remove(std::string_view name);
  std::vector<std::string> ids() const;
  bool contains(std::string_view name) const { return file_.entries.contains(std::string(name)); }

  base::Result<void, Error> verify_password(std::string_view password) const;
  base::Result<void, Error> change_password(std::string_view old_password,
                                            std::string_view new_password);
  base::Result<RecoveryCode, Error> enable_device_key(std::string_view password);
  base::Result<void, Error> disable_device_key(std::string_view password);
  base::Result<std::optional<RecoveryCode>, Error> recovery_code(std::string_view password) const;

  // Removes the vault file and its device key; no password needed (starting over).
  static base::Result<void, Error> destroy(const std::filesystem::path& data_dir,
                                           DeviceKeyStore& store);

  const FileV1& file() const { return file_; }
  const std::filesystem::path& path() const { return path_; }

  // Writes `next` (with a fresh MAC) through vault.json.tmp and a rename; only then is it held.
  base::Result<void, Error> commit(FileV1 next);

 private:
  Vault(std::filesystem::path path, FileV1 file, std::unique_ptr<DeviceKeyStore> store)
      : path_(std::move(path)), file_(std::move(file)), store_(std::move(store)) {}

  // The device key when the file says one is needed, or nothing when it is off.
  base::Result<std::optional<base::SecretBytes>, Error> read_device_key() const;
  // Password (and device key) to the raw data key, without touching the held key.
  base::Result<base::SecretBytes, Error> unwrap(std::string_view password,
                                                std::optional<DeviceKeyView> device) const;
  base::Result<void, Error> rewrap_and_commit(FileV1 next, std::string_view password,
                                              std::optional<DeviceKeyView> device);

  std::filesystem::path path_;
  FileV1 file_;
  std::optional<secure::SecretKey> key_;
  std::unique_ptr<DeviceKeyStore> store_;
};

}  // namespace tarnwick::vault
