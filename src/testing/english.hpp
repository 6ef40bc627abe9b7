#pragma once

// Whether a text holds an English word: four or more lower-case ASCII letters in a row, which a
// sentence left in the system's English has and a translated one does not.

#include <string_view>

namespace tarnwick::testing {

inline bool has_english(std::string_view text) {
  int run = 0;
  for (char c : text) {
    run = c >= 'a' && c <= 'z' ? run + 1 : 0;
    if (run >= 4) return true;
  }
  return false;
}

}  // namespace tarnwick::testing
