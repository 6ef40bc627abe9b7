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
#include "config/toml_fault.hpp"

namespace tarnwick::config::toml_read {

// toml::parse, after the depth check; throws toml::parse_error for either fault.
toml::table parse(std::string_view text);

// A parser error as a value for texts that reach a user: what toml++ was reading names the
// fault; the file's text, which toml++ quotes, never goes with it.
Fault fault_of(const toml::parse_error& e);

}  // namespace tarnwick::config::toml_read
