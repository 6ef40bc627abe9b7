#pragma once

// Small helpers shared by the binding's tests: a terminal that records its replies, the text of
// a frame row, and a guard that disarms engine faults when a test ends.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vt/engine/fault.hpp"
#include "vt/frame.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::vt::testing {

struct FaultGuard {
  FaultGuard() { engine::fault::clear(); }
  ~FaultGuard() { engine::fault::clear(); }
};

// A terminal whose replies to the program collect in `replies`.
struct Fixture {
  Terminal term;
  std::string replies;

  explicit Fixture(uint16_t cols = 80, uint16_t rows = 24, size_t scrollback = 1000)
      : term(make(cols, rows, scrollback)) {
    term.effects().reply = [this](std::string_view bytes) { replies.append(bytes); };
  }

  static Terminal make(uint16_t cols, uint16_t rows, size_t scrollback) {
    auto t = Terminal::create(cols, rows, scrollback);
    if (!t) ADD_FAILURE() << "create failed: " << t.error();
    return std::move(t).value();
  }

  std::string take_replies() { return std::exchange(replies, {}); }
};

// A frame row as text: each cell's grapheme (a blank cell as a space, a spacer tail as nothing),
// trailing blanks removed.
inline std::string row_text(const Frame& frame, size_t y) {
  std::string out;
  if (y >= frame.rows.size()) return out;
  for (const Cell& c : frame.rows[y]) {
    if (c.width == CellWidth::SpacerTail) continue;
    out += c.text.empty() ? std::string(" ") : c.text;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline Rgb rgb(uint8_t r, uint8_t g, uint8_t b) { return Rgb{r, g, b}; }

}  // namespace tarnwick::vt::testing
