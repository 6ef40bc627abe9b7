#pragma once

// The key derivation of encrypted OpenSSH private keys (bcrypt_pbkdf: SHA-512 and Blowfish's
// costly key schedule), which the SSH library uses but does not offer.

#include <cstdint>
#include <span>

namespace tarnwick::ssh::detail {

// Fills `out` (at most 1024 bytes) from the passphrase and salt in `rounds` rounds (at least
// 1); false for arguments out of those bounds.
bool bcrypt_pbkdf(std::span<const std::uint8_t> passphrase, std::span<const std::uint8_t> salt,
                  std::uint32_t rounds, std::span<std::uint8_t> out);

// Blowfish's state before any key: the fractional digits of pi, P-array first (for tests).
struct BlowfishState {
  std::uint32_t p[18];
  std::uint32_t s[4][256];
};
const BlowfishState& blowfish_initial();

}  // namespace tarnwick::ssh::detail
