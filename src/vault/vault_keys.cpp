// The operations on the vault's keys rather than its entries: the master password and the
// device key.

#include <system_error>

#include "secure/os_random.hpp"
#include "vault/vault.hpp"

namespace tarnwick::vault {

namespace {

// An empty optional stays empty, which tells the key derivation that only the password is used.
// Otherwise the view points into the caller's bytes.
std::optional<DeviceKeyView> view_of(const std::optional<base::SecretBytes>& key) {
  if (!key) return std::nullopt;
  return DeviceKeyView(key->data(), kDeviceKeySize);
}

}  // namespace

// Stands in for unlock when this machine's store lacks the device key: the key comes from the
// recovery code instead. It is saved to the store only after it has opened the vault, so a
// well-formed but wrong code cannot overwrite a stored key.
base::Result<void, Error> Vault::unlock_with_recovery(std::string_view password,
                                                      std::string_view recovery_code) {
  auto device = RecoveryCode::decode(recovery_code);
  if (!device) return base::err(Error::of(Error::BadRecoveryCode));
  DeviceKeyView view(device->data(), kDeviceKeySize);
  if (auto u = unlock_with(password, view); !u) return u;
  if (auto s = store_->save(file_.vault_id.bytes, view); !s)
    return base::err(Error::device_store(s.error()));
  return base::Ok{};
}

// Repeats the whole derivation and unwrap with the stored device key and drops the result; a
// successful unwrap is the proof. Requiring an unlocked vault also guarantees key_ to the methods
// that go on to rewrap_and_commit.
base::Result<void, Error> Vault::verify_password(std::string_view password) const {
  if (!key_) return base::err(Error::of(Error::Locked));
  auto device = read_device_key();
  if (!device) return base::err(device.error());
  auto dek = unwrap(password, view_of(*device));
  if (!dek) return base::err(dek.error());
  return base::Ok{};
}

// Requires key_ to be set, which callers ensure through verify_password. Only the wrapping
// changes: the data key stays the same, so existing entries need not be sealed again.
base::Result<void, Error> Vault::rewrap_and_commit(FileV1 next, std::string_view password,
                                                   std::optional<DeviceKeyView> device) {
  auto wrapped = key_->with(
      [&](const secure::SecretKey::Plain& dek) { return wrap_dek(next, password, dek, device); });
  if (!wrapped) return wrapped;
  return commit(std::move(next));
}

base::Result<void, Error> Vault::change_password(std::string_view old_password,
                                                 std::string_view new_password) {
  // The length rule is checked first because it is cheap, while verifying the old password runs a
  // key derivation.
  if (auto ok = check_password(new_password); !ok) return ok;
  if (auto ok = verify_password(old_password); !ok) return ok;
  auto device = read_device_key();
  if (!device) return base::err(device.error());
  FileV1 next = file_.clone();
  // A new password gets a new salt; the cost settings and the device key setting carry over from
  // the clone.
  next.kdf.salt.bytes.assign(16, 0);
  secure::os_random(next.kdf.salt.bytes);
  return rewrap_and_commit(std::move(next), new_password, view_of(*device));
}

// Also replaces a device key that is already on: the current one is kept in previous so that a
// failed commit can put it back.
base::Result<RecoveryCode, Error> Vault::enable_device_key(std::string_view password) {
  if (auto ok = verify_password(password); !ok) return base::err(ok.error());
  std::optional<base::SecretBytes> previous;
  if (file_.device_key) {
    auto current = read_device_key();
    if (!current) return base::err(current.error());
    previous = std::move(*current);
  }
  std::array<std::uint8_t, kDeviceKeySize> fresh{};
  secure::os_random(fresh);
  // Declared after fresh and holding a reference to it, so the key bytes are wiped on every return
  // from here on, including after the recovery code has been encoded.
  struct Wipe {
    std::array<std::uint8_t, kDeviceKeySize>& k;
    ~Wipe() { secure::volatile_wipe(k.data(), k.size()); }
  } wipe{fresh};

  // This refers into file_, which commit replaces only on success. The rollback runs only on
  // failure, when the id is still in place.
  const auto& id = file_.vault_id.bytes;
  // The store is written before the file, so the file on disk never asks for a device key that has
  // not been saved.
  if (auto s = store_->save(id, fresh); !s) return base::err(Error::device_store(s.error()));
  FileV1 next = file_.clone();
  next.device_key = true;
  if (auto c = rewrap_and_commit(std::move(next), password, DeviceKeyView(fresh)); !c) {
    // The file still names the old key (or none); the store must agree with it again.
    if (previous)
      (void)store_->save(id, DeviceKeyView(previous->data(), kDeviceKeySize));
    else
      (void)store_->remove(id);
    return base::err(c.error());
  }
  return RecoveryCode::encode(fresh);
}

base::Result<void, Error> Vault::disable_device_key(std::string_view password) {
  if (auto ok = verify_password(password); !ok) return ok;
  FileV1 next = file_.clone();
  next.device_key = false;
  // The reverse order of enabling: the stored key is removed only once the file no longer needs
  // it. If the commit fails, the key is still there to open the old file.
  if (auto c = rewrap_and_commit(std::move(next), password, std::nullopt); !c) return c;
  (void)store_->remove(file_.vault_id.bytes);
  return base::Ok{};
}

base::Result<std::optional<RecoveryCode>, Error> Vault::recovery_code(
    std::string_view password) const {
  if (auto ok = verify_password(password); !ok) return base::err(ok.error());
  if (!file_.device_key) return std::optional<RecoveryCode>{};
  // With device_key on, this gives either a key of the right length or an error, so the
  // dereference below has a value. The code is encoded from the stored key each time.
  auto device = read_device_key();
  if (!device) return base::err(device.error());
  return std::optional<RecoveryCode>(
      RecoveryCode::encode(DeviceKeyView((*device)->data(), kDeviceKeySize)));
}

base::Result<void, Error> Vault::destroy(const std::filesystem::path& data_dir,
                                         DeviceKeyStore& store) {
  // Opened only to learn the vault id, which needs no password, so an empty in-memory store will
  // do. This must precede the file's removal; if the file cannot be parsed, the id is unknown and
  // only the file is removed.
  auto opened = open(data_dir, std::make_unique<MemoryDeviceStore>());
  if (opened && opened->has_value()) (void)store.remove((*opened)->file().vault_id.bytes);
  std::error_code ec;
  std::filesystem::remove(path_in(data_dir), ec);
  // A file that is already gone counts as success, so destroy can be repeated.
  if (ec && ec != std::errc::no_such_file_or_directory) return base::err(Error::from_io(ec));
  return base::Ok{};
}

}  // namespace tarnwick::vault
