#pragma once

// The nesting limit of the one TOML reader (toml_parse.hpp) and its message, for code that
// tells that fault apart without bringing in the parser.

#include <cstddef>
#include <string_view>

namespace tarnwick::config::toml_read {

// The same limit toml++ sets for inline tables and arrays, here for the tree as a whole:
// tables of headers and dotted keys, arrays and inline tables counted alike.
inline constexpr std::size_t kMaxDepth = 256;
inline constexpr std::string_view kTooDeep = "nesting deeper than 256 levels";

}  // namespace tarnwick::config::toml_read
