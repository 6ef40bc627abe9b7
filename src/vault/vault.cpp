/*
 * Creates, opens and edits the vault file, in which a random data key, stored wrapped under a
 * password-derived key, protects the entries. open only parses the file and leaves the vault
 * locked; unlock derives the wrapping key, recovers the data key, checks the file's MAC and only
 * then holds the key in key_. Edits never touch file_ directly: they change a clone and hand it to
 * commit, which needs key_, writes the file and then replaces file_. Entry names can be read while
 * locked, but values cannot.
 */
#include "vault/vault.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/utf8.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "secure/os_random.hpp"
#include "vault/json_reader.hpp"
#include "vault/private_file.hpp"

namespace tarnwick::vault {

namespace {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two bytes C3 A9 count
// as one character. The input is not validated here.
std::size_t count_chars(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

base::Result<void, Error> check_password(std::string_view password) {
  if (count_chars(password) < kMinPasswordChars)
    return base::err(Error::of(Error::PasswordTooShort));
  return base::Ok{};
}

std::filesystem::path Vault::path_in(const std::filesystem::path& data_dir) {
  return data_dir / "vault.json";
}

// Everything that can fail without touching the disk comes first: the password rule, the check for
// an existing file and the key wrapping. Directories are made only after that, and the file itself
// is written last, by commit.
base::Result<Vault, Error> Vault::create(const std::filesystem::path& data_dir,
                                         std::string_view password,
                                         std::unique_ptr<DeviceKeyStore> store, KdfCost cost) {
  if (auto ok = check_password(password); !ok) return base::err(ok.error());
  const auto path = path_in(data_dir);
  // Only a file known to be absent may be replaced: an unreadable folder could hide a vault.
  struct stat st {};
  // lstat does not follow links, so even a dangling symbolic link with this name counts as an
  // existing vault.
  if (::lstat(path.c_str(), &st) == 0) return base::err(Error::exists(path.string()));
  // errno must be read before another call can change it. ENOENT also covers a data directory that
  // does not exist yet; it is made further down.
  if (errno != ENOENT) return base::err(Error::from_errno(errno));

  FileV1 file;
  file.format = std::string(kFormatTag);
  file.version = kFormatVersion;
  // The salt and cost are kept in the file because unwrap must repeat the same derivation from
  // them later.
  file.kdf = KdfParams{std::string(kArgon2id), cost.m_kib, cost.t, cost.p, {}};
  file.kdf.salt.bytes.resize(16);
  secure::os_random(file.kdf.salt.bytes);
  secure::SecretKey::Plain dek{};
  secure::os_random(dek);
  file.vault_id.bytes.resize(16);
  secure::os_random(file.vault_id.bytes);

  // No device key takes part yet, so the password alone opens a new vault until enable_device_key
  // rewraps the data key.
  if (auto w = wrap_dek(file, password, dek, std::nullopt); !w) {
    secure::volatile_wipe(dek.data(), dek.size());
    return base::err(w.error());
  }
  Vault v(path, file.clone(), std::move(store));
  // commit refuses a locked vault and needs the key for the MAC, so the key must be in place
  // before the first write.
  v.key_.emplace(dek);

  if (auto made = config::location::make_private_dirs(data_dir); !made)
    return base::err(Error::from_io(made.error().code));
  if (auto c = v.commit(std::move(file)); !c) return base::err(c.error());
  return v;
}

base::Result<std::optional<Vault>, Error> Vault::open(const std::filesystem::path& data_dir,
                                                      std::unique_ptr<DeviceKeyStore> store) {
  auto path = path_in(data_dir);
  // Thousands of saved secrets are a few megabytes.
  auto bytes = read_all(path, 64 * config::kMiB);
  // A missing file is a normal answer and gives an empty optional. Other read failures are errors,
  // so a caller cannot mistake an unreadable vault for no vault.
  if (!bytes) {
    if (bytes.error() == std::errc::no_such_file_or_directory) return std::optional<Vault>{};
    return base::err(Error::from_io(bytes.error()));
  }
  if (!base::valid_utf8(bytes->view()))
    return base::err(Error::from_io(std::make_error_code(std::errc::illegal_byte_sequence)));
  // The MAC cannot be checked at this point because it needs the data key; unlock_with does that.
  // Until then the parsed contents are unverified.
  auto file = FileV1::parse(bytes->view());
  if (!file) return base::err(file.error());
  return std::optional<Vault>(Vault(std::move(path), std::move(file).value(), std::move(store)));
}

base::Result<std::optional<base::SecretBytes>, Error> Vault::read_device_key() const {
  if (!file_.device_key) return std::optional<base::SecretBytes>{};
  auto loaded = store_->load(file_.vault_id.bytes);
  if (!loaded) return base::err(Error::device_store(loaded.error()));
  // An absent key and one of the wrong length give the same error. The length check also lets
  // view_of build a fixed-size view without checking again.
  if (!loaded->has_value() || (*loaded)->size() != kDeviceKeySize)
    return base::err(Error::of(Error::DeviceKeyMissing));
  return std::move(loaded).value();
}

base::Result<base::SecretBytes, Error> Vault::unwrap(std::string_view password,
                                                     std::optional<DeviceKeyView> device) const {
  auto kek = derive_kek(password, file_.kdf, device);
  if (!kek) return base::err(kek.error());
  return unwrap_dek(file_, *kek);
}

namespace {
// The view borrows the bytes, so the optional passed in must outlive it; callers keep it in a
// local variable for the whole call.
std::optional<DeviceKeyView> view_of(const std::optional<base::SecretBytes>& key) {
  if (!key) return std::nullopt;
  return DeviceKeyView(key->data(), kDeviceKeySize);
}
}  // namespace

base::Result<void, Error> Vault::unlock(std::string_view password) {
  auto device = read_device_key();
  if (!device) return base::err(device.error());
  return unlock_with(password, view_of(*device));
}

// key_ is set only after the unwrap, the length check and the MAC check have passed, so a failed
// attempt leaves the lock state as it was.
base::Result<void, Error> Vault::unlock_with(std::string_view password,
                                             std::optional<DeviceKeyView> device) {
  auto dek = unwrap(password, device);
  if (!dek) return base::err(dek.error());
  // The copy below reads exactly plain.size() bytes, so a data key of another length has to be
  // turned away first.
  if (dek->size() != secure::SecretKey::kSize) return base::err(Error::invalid("data key length"));
  secure::SecretKey::Plain plain{};
  std::copy(dek->data(), dek->data() + plain.size(), plain.begin());
  dek->clear();
  secure::SecretKey key(plain);
  if (!file_.verify_mac(key)) return base::err(Error::of(Error::Tampered));
  key_.emplace(std::move(key));
  return base::Ok{};
}

base::Result<std::optional<base::SecretBytes>, Error> Vault::get(std::string_view name) const {
  auto it = file_.entries.find(std::string(name));
  // The lookup comes before the lock check, so an unknown name gives an empty result even on a
  // locked vault.
  if (it == file_.entries.end()) return std::optional<base::SecretBytes>{};
  if (!key_) return base::err(Error::of(Error::Locked));
  const Entry& e = it->second;
  // The entry key is derived from the data key inside the callback, and the vault id and name must
  // match those given to seal in put. The vault:: qualifier is needed because plain open would
  // find the static member Vault::open.
  auto value = key_->with([&](const secure::SecretKey::Plain& dek) {
    Key32 k = entry_key(dek);
    return vault::open(k.bytes, e.nonce.bytes, e.ct.bytes, entry_ad(file_.vault_id, name));
  });
  if (!value) return base::err(Error::of(Error::Tampered));
  return std::optional<base::SecretBytes>(std::move(*value));
}

base::Result<void, Error> Vault::put(std::string_view name, std::span<const std::uint8_t> value) {
  if (!key_) return base::err(Error::of(Error::Locked));
  Sealed sealed = key_->with([&](const secure::SecretKey::Plain& dek) {
    Key32 k = entry_key(dek);
    return seal(k.bytes, value, entry_ad(file_.vault_id, name));
  });
  // The new entry goes into a clone, so a failed commit leaves the old value both readable and
  // listed.
  FileV1 next = file_.clone();
  next.entries.insert_or_assign(std::string(name),
                                Entry{std::move(sealed.nonce), std::move(sealed.ct)});
  return commit(std::move(next));
}

base::Result<void, Error> Vault::remove(std::string_view name) {
  if (!key_) return base::err(Error::of(Error::Locked));
  FileV1 next = file_.clone();
  // Removing an unknown name succeeds without rewriting the file, though a locked vault is refused
  // before that.
  if (next.entries.erase(std::string(name)) == 0) return base::Ok{};
  return commit(std::move(next));
}

std::vector<std::string> Vault::ids() const {
  std::vector<std::string> out;
  out.reserve(file_.entries.size());
  for (const auto& [name, e] : file_.entries) out.push_back(name);
  return out;
}

base::Result<void, Error> Vault::commit(FileV1 next) {
  if (!key_) return base::err(Error::of(Error::Locked));
  // The MAC is computed after all changes to next and stored before serializing, so that the
  // written text carries it.
  auto mac = next.compute_mac(*key_);
  next.mac.bytes.assign(mac.begin(), mac.end());
  const std::string text = next.serialize();
  auto w =
      replace_private(path_, std::span<const std::uint8_t>(
                                 reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!w) return base::err(Error::from_io(w.error()));
  // Memory follows the disk: file_ changes only after the write succeeded, and on failure it keeps
  // the earlier contents.
  file_ = std::move(next);
  return base::Ok{};
}

}  // namespace tarnwick::vault
