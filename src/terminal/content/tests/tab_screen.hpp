#pragma once

// The text a terminal tab's view shows, one line per row, blanks kept.

#include <string>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"

namespace tarnwick::content::tab {

inline std::string screen(TerminalTab& tab) {
  std::string out;
  for (auto& row : tab.view()->terminal().frame().rows) {
    for (auto& cell : row) out += cell.text.empty() ? " " : cell.text;
    out += "\n";
  }
  return out;
}

}  // namespace tarnwick::content::tab
