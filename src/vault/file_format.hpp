#pragma once

// The records of vault.json and the exact text written for them. Nothing here does input or
// output: text becomes a FileV1 and a FileV1 becomes text.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "vault/error.hpp"

namespace tarnwick::secure {
class SecretKey;
}

namespace tarnwick::vault {

inline constexpr std::string_view kFormatTag = "tarnwick-vault";
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::string_view kArgon2id = "argon2id";
inline constexpr std::string_view kMasterSlot = "master-password";

// A byte string that travels as canonical standard Base64. Lengths are checked by the users of a
// field, not by the reader.
struct B64 {
  std::vector<std::uint8_t> bytes;
  bool operator==(const B64&) const = default;
};

struct KdfParams {
  std::string alg;
  std::uint32_t m_kib = 0;
  std::uint32_t t = 0;
  std::uint32_t p = 0;
  B64 salt;
  bool operator==(const KdfParams&) const = default;
};

struct Slot {
  std::string kind;
  std::vector<std::string> factors;
  B64 nonce;
  B64 wrapped;
  bool operator==(const Slot&) const = default;
};

struct Entry {
  B64 nonce;
  B64 ct;
  bool operator==(const Entry&) const = default;
};

struct FileV1 {
  std::string format;
  std::uint32_t version = 0;
  B64 vault_id;
  KdfParams kdf;
  bool device_key = false;
  std::vector<Slot> slots;
  // std::string orders by bytes (char_traits<char> compares as unsigned char), as the file does.
  std::map<std::string, Entry> entries;
  B64 mac;

  bool operator==(const FileV1&) const = default;

  // TooNew for a newer format, Invalid with the reader's message otherwise.
  static base::Result<FileV1, Error> parse(std::string_view text);
  // The pretty form written to disk (two-space indentation, no final line break).
  std::string serialize() const;
  // The compact form with an empty `mac`: the bytes the MAC covers.
  std::string mac_input() const;
  FileV1 clone() const { return *this; }

  // HMAC-SHA-256 of mac_input() under the MAC key derived from the data key.
  std::array<std::uint8_t, 32> compute_mac(const secure::SecretKey& data_key) const;
  // Constant-time; false for a stored mac that is not exactly 32 bytes.
  bool verify_mac(const secure::SecretKey& data_key) const;
};

}  // namespace tarnwick::vault
