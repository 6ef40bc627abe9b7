#pragma once

// Why a TOML text could not be read, as a value that reaches the edge of the program, where the
// interface language gives it words. Free of the parser's header, so any layer can carry it.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::config::toml_read {

enum class FaultKind : uint8_t {
  NotToml,      // nothing more precise is known
  TooDeep,      // nested past the limit of toml_depth.hpp
  Redefined,    // a key or table given twice
  String,       // a string not valid or not closed
  Header,       // a [table] header not valid
  Key,          // a key not valid
  Pair,         // a key = value line not complete
  Array,        // an array not valid or not closed
  InlineTable,  // an inline table not valid or not closed
  Comment,      // a comment holding a character TOML forbids
  Value,        // a value of another kind not valid
};

// Where the reader stopped; line and column 1-based (column in code points), 0 when unknown.
struct Fault {
  FaultKind kind = FaultKind::NotToml;
  uint32_t line = 0, column = 0;
  bool operator==(const Fault&) const = default;
};

// Lower-case English, for logs and the readers' own English texts.
std::string_view english(FaultKind kind);
// "line 3, column 7: " and the English words of the fault.
std::string fault_text(const Fault& f);

}  // namespace tarnwick::config::toml_read
