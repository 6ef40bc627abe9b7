#pragma once

// The one way a TOML text is parsed. toml++ limits the nesting of inline tables and arrays, but
// not of dotted table headers and dotted keys: a header `[a.a.a…]` tens of thousands of levels
// deep builds a tree that overflows the stack when it is walked or freed. The depth of the whole
// tree is measured on the text first, without recursion, and a deeper text is refused as any
// other syntax error, with its line and column.

#include <toml++/toml.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/toml_depth.hpp"

namespace tarnwick::config::toml_read {

// toml::parse, after the depth check; throws toml::parse_error for either fault.
toml::table parse(std::string_view text);

// A parser error in our own words, for texts that reach a user: what toml++ was reading names
// the fault ("a string is not valid or not closed"); the file's text, which toml++ quotes, never
// appears. Line and column are 1-based, 0 when toml++ gave none.
struct Fault {
  std::string words;
  uint32_t line = 0, column = 0;
};
Fault fault_of(const toml::parse_error& e);
// "line 3, column 7: " and the words.
std::string fault_text(const toml::parse_error& e);

}  // namespace tarnwick::config::toml_read
