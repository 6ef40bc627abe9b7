#pragma once
// Colour texts as scheme files and the icon-colour settings write them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick::schemes {

// A 24-bit colour 0x00RRGGBB from "#RRGGBB", "RGB", "0xRRGGBB" and the like: blanks and quotes
// around it are ignored, a leading "#" or "0x"/"0X" is dropped, and three digits (each doubled)
// or six are read. Anything else gives nothing.
std::optional<uint32_t> parse_color(std::string_view text);

}  // namespace tarnwick::schemes
