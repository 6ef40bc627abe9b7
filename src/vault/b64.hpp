#pragma once

// Base64 of the vault file (standard alphabet, always padded, nothing else accepted) and the
// URL-safe unpadded form that names device-key files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::vault::b64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::string encode_url_nopad(std::span<const std::uint8_t> bytes);

// Only the canonical standard form: the one text `encode` would give for the decoded bytes. The
// error is the decoder's message ("Invalid symbol 45, offset 3." and the like).
base::Result<std::vector<std::uint8_t>, std::string> decode(std::string_view text);

}  // namespace tarnwick::vault::b64
