/*
 * Derives the vault's keys and uses them to wrap the data key and authenticate the file. The
 * password goes through Argon2id, is joined by the device key if there is one, and HKDF turns the
 * result into the key that seals the data key in the master slot. From the data key come two
 * further keys, one for entries and one for the MAC. Sealing binds each slot or entry to its vault
 * and name through associated data, so opening needs the same values again.
 */
#include "vault/keys.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "secure/os_random.hpp"
#include "vault/crypto.hpp"

namespace tarnwick::vault {

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The reasons libargon2 would give, checked here first so the order of the messages is ours and
// the upper bounds apply before any memory is taken.
std::optional<std::string_view> cost_problem(const KdfParams& k) {
  // Dividing by 8 instead of multiplying the lanes avoids overflow for a huge `p` read from a
  // file. Four lanes need at least 32 KiB. A `p` of 0 passes this line and is caught two lines
  // down.
  if (k.m_kib < 8 || k.m_kib / 8 < k.p) return "memory cost is too small";
  if (k.t == 0) return "time cost is too small";
  if (k.p == 0) return "not enough threads";
  if (k.p >= (1u << 24) || k.p > kMaxLanes) return "too many threads";
  if (k.m_kib > kMaxMemoryKib) return "memory cost is too large";
  if (k.t > kMaxPasses) return "time cost is too large";
  return std::nullopt;
}

std::vector<std::uint8_t> associated(std::string_view prefix, const B64& vault_id,
                                     std::string_view tail) {
  std::vector<std::uint8_t> ad;
  // The 2 extra bytes are the zero separators between prefix, vault id and tail. This layout is
  // part of the format: data sealed under another layout would not open.
  ad.reserve(prefix.size() + vault_id.bytes.size() + tail.size() + 2);
  ad.insert(ad.end(), prefix.begin(), prefix.end());
  ad.push_back(0);
  ad.insert(ad.end(), vault_id.bytes.begin(), vault_id.bytes.end());
  ad.push_back(0);
  ad.insert(ad.end(), tail.begin(), tail.end());
  return ad;
}

// The label separates the keys: the same data key with another label gives an unrelated key, and
// changing a label would lock out existing data.
Key32 derive_sub(std::span<const std::uint8_t, 32> data_key, std::string_view label) {
  Key32 k;
  crypto::hkdf_sha256({}, data_key, bytes_of(label), k.bytes);
  return k;
}

}  // namespace

base::Result<Key32, Error> derive_kek(std::string_view password, const KdfParams& kdf,
                                      std::optional<DeviceKeyView> device) {
  if (auto why = cost_problem(kdf))
    return base::err(Error::invalid(fmt::format("kdf params: {}", *why)));

  // The first 32 bytes take the Argon2id output and the device key follows directly. The buffer
  // holds secrets, so both ways out after this point wipe all of it.
  std::array<std::uint8_t, 64> ikm{};
  auto argon = crypto::argon2id(bytes_of(password), kdf.salt.bytes, {kdf.m_kib, kdf.t, kdf.p},
                                std::span<std::uint8_t>(ikm.data(), 32));
  if (!argon) {
    secure::volatile_wipe(ikm.data(), ikm.size());
    return base::err(Error::invalid(fmt::format("kdf: {}", argon.error())));
  }
  // Without a device key only the first 32 bytes enter HKDF, not the zero padding after them. The
  // same password therefore gives different keys with and without a device key.
  std::size_t len = 32;
  if (device) {
    std::copy(device->begin(), device->end(), ikm.begin() + 32);
    len += kDeviceKeySize;
  }
  Key32 kek;
  crypto::hkdf_sha256({}, std::span<const std::uint8_t>(ikm.data(), len), bytes_of(labels::kKek),
                      kek.bytes);
  secure::volatile_wipe(ikm.data(), ikm.size());
  return kek;
}

// The file's `kdf` and `vault_id` must be set before the call, as both go into the result. The
// slots are covered by the MAC, so `mac` has to be computed again afterwards.
base::Result<void, Error> wrap_dek(FileV1& file, std::string_view password,
                                   std::span<const std::uint8_t, 32> data_key,
                                   std::optional<DeviceKeyView> device) {
  auto kek = derive_kek(password, file.kdf, device);
  // Returning here leaves the file's slots untouched.
  if (!kek) return base::err(kek.error());
  Sealed sealed = seal(kek->bytes, data_key, slot_ad(file.vault_id, kMasterSlot));
  Slot slot{std::string(kMasterSlot), {"password"}, std::move(sealed.nonce), std::move(sealed.ct)};
  // Records which inputs the key was made from, so the list must match what derive_kek was given.
  if (device) slot.factors.emplace_back("device");
  // Replaces every earlier master slot, so the old password no longer opens this record. Slots of
  // other kinds stay, and the new one goes last.
  std::erase_if(file.slots, [](const Slot& s) { return s.kind == kMasterSlot; });
  file.slots.push_back(std::move(slot));
  return base::Ok{};
}

Sealed seal(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t> plaintext,
            std::span<const std::uint8_t> ad) {
  // A new random nonce is drawn on each call, because reusing one under the same key would break
  // the cipher's protection. It is returned with the ciphertext, since opening needs it.
  std::array<std::uint8_t, crypto::kNonceSize> nonce{};
  secure::os_random(nonce);
  Sealed out;
  out.ct.bytes = crypto::xchacha_seal(key, nonce, plaintext, ad);
  out.nonce.bytes.assign(nonce.begin(), nonce.end());
  return out;
}

std::optional<base::SecretBytes> open(std::span<const std::uint8_t, 32> key,
                                      std::span<const std::uint8_t> nonce,
                                      std::span<const std::uint8_t> ct,
                                      std::span<const std::uint8_t> ad) {
  return crypto::xchacha_open(key, nonce, ct, ad);
}

std::vector<std::uint8_t> slot_ad(const B64& vault_id, std::string_view kind) {
  return associated(labels::kSlotPrefix, vault_id, kind);
}

std::vector<std::uint8_t> entry_ad(const B64& vault_id, std::string_view name) {
  return associated(labels::kEntryPrefix, vault_id, name);
}

Key32 entry_key(std::span<const std::uint8_t, 32> data_key) {
  return derive_sub(data_key, labels::kEntries);
}

Key32 mac_key(std::span<const std::uint8_t, 32> data_key) {
  return derive_sub(data_key, labels::kManifest);
}

// `kek` must come from derive_kek with the file's own parameters and the same device key, if one
// was used when wrapping.
base::Result<base::SecretBytes, Error> unwrap_dek(const FileV1& file, const Key32& kek) {
  auto slot = std::find_if(file.slots.begin(), file.slots.end(),
                           [](const Slot& s) { return s.kind == kMasterSlot; });
  if (slot == file.slots.end()) return base::err(Error::invalid("no password slot"));
  auto dek =
      open(kek.bytes, slot->nonce.bytes, slot->wrapped.bytes, slot_ad(file.vault_id, kMasterSlot));
  // A failed open does not tell its cause: a wrong device key or an altered slot or vault id also
  // ends up as WrongPassword.
  if (!dek) return base::err(Error::of(Error::WrongPassword));
  return std::move(*dek);
}

std::string random_id() {
  std::array<std::uint8_t, 8> raw{};
  secure::os_random(raw);
  // Two digits per byte, zero-padded, so 8 bytes give 16 characters and a byte of 10 becomes `0a`.
  return fmt::format("{:02x}", fmt::join(raw, ""));
}

std::array<std::uint8_t, 32> FileV1::compute_mac(const secure::SecretKey& data_key) const {
  // The input leaves the stored MAC out, so the result is the same before and after `mac` is
  // filled in.
  const std::string input = mac_input();
  return data_key.with([&](const secure::SecretKey::Plain& dek) {
    Key32 k = mac_key(dek);
    return crypto::hmac_sha256(k.bytes, bytes_of(input));
  });
}

bool FileV1::verify_mac(const secure::SecretKey& data_key) const {
  auto expected = compute_mac(data_key);
  // The length must be checked before the fixed-size span is built, which would otherwise cover
  // bytes past the end of a shorter vector.
  if (mac.bytes.size() != expected.size()) return false;
  return crypto::equal_32(expected, std::span<const std::uint8_t, 32>(mac.bytes.data(), 32));
}

}  // namespace tarnwick::vault
