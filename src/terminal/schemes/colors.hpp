#pragma once
// Colour texts: every colour the program reads from a file or a form field goes through
// `parse_color`, every colour it writes or shows through `color_hex`. Colours here are 24-bit
// values 0x00RRGGBB; the top byte carries nothing and is ignored on input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::schemes {

// "#RRGGBB", "RGB", "0xRRGGBB" and the like. White space around the text goes first, then any
// quotes around what is left (a blank inside the quotes spoils it), then one "#" or "0x"/"0X".
// Six hex digits, or three that each stand for themselves doubled; anything else gives nothing.
std::optional<uint32_t> parse_color(std::string_view text);

// "#" and six upper-case hex digits of the low 24 bits.
std::string color_hex(uint32_t rgb);

// The WCAG 2 contrast ratio of two colours, 1 to 21, the same in either order.
float contrast(uint32_t a, uint32_t b);
// The relative luminance of a colour, 0 to 1 (what `contrast` compares).
float luminance(uint32_t rgb);

}  // namespace tarnwick::schemes
