#pragma once

// Cells and rows of a screen. A cell is 16 bytes with its style inline: the screen is small
// (rows x cols) and inline styles make printing a plain store. The scrollback stores rows in a
// compact form instead (scrollback.hpp).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::vt::engine {

// Colour of a cell: default, a palette index, or direct RGB.
namespace color {
constexpr uint32_t kDefault = 0;
constexpr uint32_t kIndexTag = 1u << 24;
constexpr uint32_t kRgbTag = 2u << 24;
constexpr uint32_t index(uint8_t i) { return kIndexTag | i; }
constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
  return kRgbTag | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
constexpr uint32_t tag(uint32_t c) { return c & 0xFF000000u; }
}  // namespace color

namespace attr {
constexpr uint16_t bold = 1 << 0;
constexpr uint16_t faint = 1 << 1;
constexpr uint16_t italic = 1 << 2;
constexpr uint16_t blink = 1 << 3;
constexpr uint16_t inverse = 1 << 4;
constexpr uint16_t invisible = 1 << 5;
constexpr uint16_t strike = 1 << 6;
constexpr uint16_t overline = 1 << 7;
constexpr int underline_shift = 8;  // 3 bits: Underline kind
constexpr uint16_t underline_mask = 7 << underline_shift;
}  // namespace attr

struct Pen {
  uint32_t fg = color::kDefault;
  uint32_t bg = color::kDefault;
  uint16_t attrs = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

namespace cell_flag {
constexpr uint8_t grapheme = 1;  // more code points in the row's extras
}

struct Cell {
  uint32_t cp = 0;  // 0: blank (never written or erased)
  uint32_t fg = color::kDefault;
  uint32_t bg = color::kDefault;
  uint16_t attrs = 0;
  uint8_t wide = 0;  // CellWide
  uint8_t flags = 0;

  Pen pen() const { return Pen{fg, bg, attrs}; }
  // Blank with only the default background: what trimming may drop.
  bool is_plain_blank() const { return cp == 0 && bg == color::kDefault && attrs == 0; }
};
static_assert(sizeof(Cell) == 16);
// Printing and packing treat a cell as the words cp, fg, bg, attrs | wide << 16 | flags << 24.
static_assert(offsetof(Cell, fg) == 4 && offsetof(Cell, bg) == 8 && offsetof(Cell, attrs) == 12 &&
              offsetof(Cell, wide) == 14 && offsetof(Cell, flags) == 15);

inline Cell blank_cell(uint32_t bg = color::kDefault) {
  Cell c;
  c.bg = bg;
  return c;
}

// Extra code points of a multi-code-point grapheme (combining marks, ZWJ sequences, variation
// selectors), kept beside the row because they are rare.
struct Extra {
  uint16_t col;
  std::u32string cps;
};

// Code points a cluster keeps after its first: more than the longest emoji sequence, and no
// stream of marks grows a cell past it.
constexpr size_t kMaxExtraCps = 16;

struct Row {
  std::vector<Cell> cells;
  // At most one per cell, and only for a cell flagged `grapheme`: whatever a program does, a row
  // holds no more extras than cells. Every writer keeps this; erasing a flagged cell drops its
  // extra (erase_at), and a copy of cells takes the source's extras in place of its own.
  std::vector<Extra> extras;
  bool wrapped = false;  // the line continues on the next row (soft wrap)
  // Cells from here on are all Cell{} (never written); lets clearing and trimming skip them.
  // Writers raise it; 0xFFFF means "unknown".
  uint16_t extent = 0xFFFF;
  uint64_t gen = 0;  // changes whenever the row changes; render snapshots compare it

  void grow(size_t end) {
    if (extent != 0xFFFF && end > extent) extent = static_cast<uint16_t>(end);
  }

  const Extra* extra_at(uint16_t col) const {
    for (const Extra& e : extras)
      if (e.col == col) return &e;
    return nullptr;
  }
  // The cell's extra, added empty when it has none.
  Extra& extra_for(uint16_t col) {
    for (Extra& e : extras)
      if (e.col == col) return e;
    return extras.emplace_back(Extra{col, {}});
  }
  // Gives a cell its extra code points, replacing any it had; the cell must be flagged.
  void put_extra(uint16_t col, std::u32string cps) {
    if (cps.size() > kMaxExtraCps) cps.resize(kMaxExtraCps);
    extra_for(col).cps = std::move(cps);
  }
  // Replaces one cell, with its extra if it had one.
  void erase_at(uint16_t col, const Cell& blank) {
    if (cells[col].flags & cell_flag::grapheme) drop_extra(col);
    cells[col] = blank;
  }
  void drop_extra(uint16_t col) {
    for (size_t i = 0; i < extras.size(); ++i)
      if (extras[i].col == col) {
        extras[i] = std::move(extras.back());
        extras.pop_back();
        return;
      }
  }
  void drop_extras_in(uint16_t from, uint16_t to) {  // [from, to)
    if (extras.empty()) return;
    for (size_t i = 0; i < extras.size();)
      if (extras[i].col >= from && extras[i].col < to) {
        extras[i] = std::move(extras.back());
        extras.pop_back();
      } else {
        ++i;
      }
  }
  // Whether the bound on extras holds; tests and the fuzzer check it after every step.
  bool extras_bounded() const {
    std::vector<bool> seen(cells.size());
    for (const Extra& e : extras) {
      if (e.col >= cells.size() || seen[e.col] || e.cps.size() > kMaxExtraCps) return false;
      const Cell& c = cells[e.col];
      if (!(c.flags & cell_flag::grapheme) || c.cp == 0) return false;
      seen[e.col] = true;
    }
    return true;
  }
  // Length without trailing plain blanks.
  uint16_t used_len() const {
    size_t n = std::min<size_t>(cells.size(), extent);
    while (n > 0 && cells[n - 1].is_plain_blank()) --n;
    return static_cast<uint16_t>(n);
  }
};

}  // namespace tarnwick::vt::engine
