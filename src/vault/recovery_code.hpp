#pragma once

// The printable stand-in for a device key: "TRN1-" and seven groups of four base-32 symbols,
// carrying the 16 key bytes and one check byte.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/secret_bytes.hpp"

namespace tarnwick::vault {

class RecoveryCode {
 public:
  // Symbols that cannot be mistaken for one another when read back from paper: no I, O, 0, 1.
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

  static RecoveryCode encode(std::span<const std::uint8_t, 16> device_key);
  // Case, spaces, hyphens and the "TRN1" prefix do not matter; anything else must be exact.
  static std::optional<base::SecretBytes> decode(std::string_view text);

  std::string_view text() const { return text_.view(); }

 private:
  base::SecretBytes text_;
};

}  // namespace tarnwick::vault
