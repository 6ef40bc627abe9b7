#pragma once

// The settings typed as free text in the dialog: the scrollback length, the background colour
// and the icon colours. A text that does not read leaves the last good value in place.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick::config::settings {
struct Icons;
}

namespace tarnwick::settings::typed {

inline constexpr std::uint32_t kMaxScrollback = 1000000;

// Blanks trimmed, one leading "+", then only digits, at most 1000000.
std::optional<std::uint32_t> scrollback(std::string_view text);
// Blanks trimmed, then "#" and six hexadecimal digits; the trimmed text when it reads.
std::optional<std::string_view> color(std::string_view text);

}  // namespace tarnwick::settings::typed
