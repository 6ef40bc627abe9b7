/*
 * Scans once, carrying string state and bracket depth, and stops at the first bracket past the
 * limit.
 */
#include "base/json_depth.hpp"

namespace tarnwick::base {

bool json_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped byte, so `\"` does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return true;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // A stray closer at depth 0 never gets here, so the unsigned count cannot wrap.
      --depth;
    }
  }
  return false;
}

}  // namespace tarnwick::base
