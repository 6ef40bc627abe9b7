#pragma once

// Thin wrappers over the primitives the vault is built from, so the rest of the vault never
// touches a library's calling conventions. Argon2id comes from libargon2, HKDF, HMAC and SHA-256
// from OpenSSL, XChaCha20-Poly1305 from libsodium.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"

namespace tarnwick::vault::crypto {

using Bytes = std::span<const std::uint8_t>;

struct Argon2Cost {
  std::uint32_t m_kib = 0;
  std::uint32_t t = 0;
  std::uint32_t p = 0;
};

// Argon2id version 0x13 into `out`; the error is libargon2's reason text. `secret` and `ad` are
// empty for the vault; they exist so the published test vectors can be checked.
base::Result<void, std::string> argon2id(Bytes password, Bytes salt, Argon2Cost cost,
                                         std::span<std::uint8_t> out, Bytes secret = {},
                                         Bytes ad = {});

// HKDF-SHA-256 (RFC 5869); an empty salt means the standard's default of hash-length zeros.
void hkdf_sha256(Bytes salt, Bytes ikm, Bytes info, std::span<std::uint8_t> out);

std::array<std::uint8_t, 32> hmac_sha256(Bytes key, Bytes data);
std::array<std::uint8_t, 32> sha256(Bytes data);

inline constexpr std::size_t kNonceSize = 24;
inline constexpr std::size_t kTagSize = 16;

// XChaCha20-Poly1305 (IETF); the tag follows the ciphertext.
std::vector<std::uint8_t> xchacha_seal(std::span<const std::uint8_t, 32> key,
                                       std::span<const std::uint8_t, kNonceSize> nonce,
                                       Bytes plaintext, Bytes ad);
// Nothing when the nonce is not 24 bytes or the text does not authenticate.
std::optional<base::SecretBytes> xchacha_open(std::span<const std::uint8_t, 32> key, Bytes nonce,
                                              Bytes ciphertext, Bytes ad);

// Compares every byte; the time taken does not depend on where the inputs differ.
bool equal_32(std::span<const std::uint8_t, 32> a, std::span<const std::uint8_t, 32> b);

}  // namespace tarnwick::vault::crypto
