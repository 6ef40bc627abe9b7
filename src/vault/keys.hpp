#pragma once

// The key hierarchy of the vault file: password (and device key) to key-encryption key, the
// wrapped data key in the password slot, entry and MAC keys derived from the data key.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "secure/secret_key.hpp"
#include "vault/error.hpp"
#include "vault/file_format.hpp"

namespace tarnwick::vault {

// Mixed into every key and every piece of associated data. Changing any of them makes every
// existing vault unreadable: they are fixed for good.
namespace labels {
inline constexpr std::string_view kKek = "tarnwick-vault-kek-v1";
inline constexpr std::string_view kEntries = "tarnwick-vault-entries-v1";
inline constexpr std::string_view kManifest = "tarnwick-vault-manifest-v1";
inline constexpr std::string_view kSlotPrefix = "tarnwick-slot";
inline constexpr std::string_view kEntryPrefix = "tarnwick-entry";
}  // namespace labels

inline constexpr std::size_t kDeviceKeySize = 16;
using DeviceKeyView = std::span<const std::uint8_t, kDeviceKeySize>;

// A 32-byte key that wipes itself: key-encryption keys and the keys derived from the data key.
struct Key32 {
  std::array<std::uint8_t, 32> bytes{};
  Key32() = default;
  Key32(const Key32&) = delete;
  Key32& operator=(const Key32&) = delete;
  Key32(Key32&& other) noexcept : bytes(other.bytes) { other.wipe(); }
  Key32& operator=(Key32&& other) noexcept {
    bytes = other.bytes;
    other.wipe();
    return *this;
  }
  ~Key32() { wipe(); }
  void wipe() noexcept { secure::volatile_wipe(bytes.data(), bytes.size()); }
};

struct KdfCost {
  std::uint32_t m_kib;
  std::uint32_t t;
  std::uint32_t p;
};
// What a new vault gets; every later derivation uses the costs stored in the file.
inline constexpr KdfCost kCreateCost{65536, 3, 4};

// Costs read from a file are bounded, so a damaged or hostile file cannot exhaust memory or hang
// an unlock. A vault written by this program uses a small fraction of each.
inline constexpr std::uint32_t kMaxMemoryKib = 1u << 20;  // 1 GiB
inline constexpr std::uint32_t kMaxPasses = 16;
inline constexpr std::uint32_t kMaxLanes = 64;

// Argon2id over the password, then HKDF with the KEK label over that output followed by the
// device key when one takes part. Invalid with "kdf params: ..." or "kdf: ..." on bad costs.
base::Result<Key32, Error> derive_kek(std::string_view password, const KdfParams& kdf,
                                      std::optional<DeviceKeyView> device);

// Replaces every "master-password" slot of `file` by one new slot wrapping `data_key`.
base::Result<void, Error> wrap_dek(FileV1& file, std::string_view password,
                                   std::span<const std::uint8_t, 32> data_key,
                                   std::optional<DeviceKeyView> device);

struct Sealed {
  B64 nonce;
  B64 ct;
};
// Fresh random nonce each call.
Sealed seal(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t> plaintext,
            std::span<const std::uint8_t> ad);
std::optional<base::SecretBytes> open(std::span<const std::uint8_t, 32> key,
                                      std::span<const std::uint8_t> nonce,
                                      std::span<const std::uint8_t> ct,
                                      std::span<const std::uint8_t> ad);

std::vector<std::uint8_t> slot_ad(const B64& vault_id, std::string_view kind);
std::vector<std::uint8_t> entry_ad(const B64& vault_id, std::string_view name);

Key32 entry_key(std::span<const std::uint8_t, 32> data_key);
Key32 mac_key(std::span<const std::uint8_t, 32> data_key);

// The first "master-password" slot opened with `kek`: the raw data key, or WrongPassword, or
// Invalid "no password slot".
base::Result<base::SecretBytes, Error> unwrap_dek(const FileV1& file, const Key32& kek);

// 16 lower-case hexadecimal digits from 8 random bytes.
std::string random_id();

}  // namespace tarnwick::vault
