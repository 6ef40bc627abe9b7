#pragma once

// Text of paths and file contents that may not be valid UTF-8.

#include <string>
#include <string_view>

namespace tarnwick::config {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

bool valid_utf8(std::string_view bytes);

}  // namespace tarnwick::config
