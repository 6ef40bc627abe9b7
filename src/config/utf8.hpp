#pragma once

// Text of paths and file contents that may not be valid UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::config {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

bool valid_utf8(std::string_view bytes);
// The offset of the first byte that is not part of a valid sequence, if any.
std::optional<size_t> invalid_utf8_at(std::string_view bytes);

}  // namespace tarnwick::config
