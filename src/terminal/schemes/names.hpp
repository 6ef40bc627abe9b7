#pragma once
// How scheme names are compared and trimmed everywhere: white space in the Unicode sense at the
// ends, ASCII letters without regard to case, every other byte and the length exactly.

#include <cstddef>
#include <string_view>

namespace tarnwick::schemes {

// The text without white space (Unicode White_Space, in UTF-8) at either end.
std::string_view trim(std::string_view text);
// The length in bytes of the white-space character `text` starts with, or 0.
std::size_t space_length(std::string_view text);
// The text without white space at the front.
std::string_view trim_front(std::string_view text);

// Same length, equal once ASCII upper-case letters are folded to lower case.
bool same_name(std::string_view a, std::string_view b);

}  // namespace tarnwick::schemes
