#pragma once

// A snapshot of the viewport for painting. update() copies only the rows that changed since the
// previous update and marks them dirty; the painter walks the dirty rows with a RowIterator and
// their cells with RowCells, then calls clean(). Reading an unchanged screen allocates nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine {

class Terminal;
class RowIterator;
class RowCells;

// Data numbers (kept stable).
enum class RenderData : uint16_t { cols = 1, rows = 2, row_iterator = 4, cursor = 18, colors = 19 };
enum class RowData : uint16_t { cells = 3 };
enum class CellData : uint16_t {
  raw = 1,
  style = 2,
  bg_color = 5,
  fg_color = 6,
  selected = 7,
  graphemes_utf8 = 9,
};

struct RenderCursor {
  bool has_viewport_position = false;
  uint16_t x = 0;
  uint16_t y = 0;
  bool visible = true;
  bool blinking = false;
  CursorStyle style = CursorStyle::block;
  bool wide_tail = false;       // the cursor sits on the right half of a wide character
  bool password_input = false;  // never set: the engine cannot know
};

// Effective colours: a program's override where set, else the configured colours. Reverse video
// (DECSCNM) swaps foreground and background here.
struct RenderColors {
  Rgb background;
  Rgb foreground;
  Rgb cursor;
  bool has_cursor = false;
  Palette palette{};
};

struct CellStyle {
  bool bold = false;
  bool italic = false;
  bool faint = false;
  bool blink = false;
  bool inverse = false;
  bool invisible = false;
  bool strikethrough = false;
  bool overline = false;
  Underline underline = Underline::none;
};

// The raw value of a cell.
struct RawCell {
  uint32_t codepoint = 0;  // first code point of the grapheme; 0 for a never-written cell
  CellWide wide = CellWide::narrow;
  bool has_grapheme = false;  // more code points follow the first
  CellWide width() const { return wide; }
};

// What the reads of RowCells give for one cell, taken in one call.
struct CellRead {
  RawCell raw;
  CellStyle style;
  bool has_fg = false, has_bg = false;  // false: the default colour
  Rgb fg, bg;
  bool selected = false;
};

// Longest grapheme handed out by RowCells::get_graphemes_utf8 into a buffer of this size.
constexpr size_t kGraphemeBufferBytes = 64;

class RenderState {
 public:
  static Status create(std::unique_ptr<RenderState>& out);
  ~RenderState();
  RenderState(const RenderState&) = delete;
  RenderState& operator=(const RenderState&) = delete;

  // Takes a snapshot of the terminal's viewport. While the program holds synchronized output
  // (mode 2026) the previous snapshot is kept, for at most one second.
  Status update(Terminal& terminal);
  // Brings only the cursor up to date, reading no rows: for a caller that follows the cursor
  // after every batch of output and reads the rows once per paint. While the program holds
  // synchronized output it takes the whole snapshot, as update() does.
  Status update_cursor(Terminal& terminal);
  // Forgets the dirty marks.
  Status clean();

  Status get_cols(uint16_t& out) const;
  Status get_rows(uint16_t& out) const;
  Status get_cursor(RenderCursor& out) const;
  Status get_colors(RenderColors& out) const;
  // Points `iterator` at this snapshot's rows, before the first.
  Status get_row_iterator(RowIterator& iterator) const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  RenderState();
  std::unique_ptr<Impl> impl_;
};

class RowIterator {
 public:
  static Status create(std::unique_ptr<RowIterator>& out);
  ~RowIterator();

  // Advances to the next dirty row; false when there is none left.
  bool next_dirty(uint16_t& y);
  // Points `cells` at the current row, before its first cell.
  Status get_cells(RowCells& cells) const;

 private:
  friend class RenderState;
  RowIterator() = default;
  const RenderState::Impl* state_ = nullptr;
  int32_t row_ = -1;
};

class RowCells {
 public:
  static Status create(std::unique_ptr<RowCells>& out);
  ~RowCells();

  // Advances to the next cell; false past the last.
  bool next();

  Status get_raw(RawCell& out) const;
  Status get_style(CellStyle& out) const;
  // Resolved colours; no_value when the cell uses the default colour.
  Status get_fg(Rgb& out) const;
  Status get_bg(Rgb& out) const;
  Status get_selected(bool& out) const;
  // The raw value, style, colours and selection at once: for a reader of every cell of a row.
  Status get_cell(CellRead& out) const;
  // The grapheme as UTF-8. A blank cell gives length 0. When the grapheme does not fit in
  // `buffer`, fails with out_of_space and sets `len` to the needed size.
  Status get_graphemes_utf8(std::span<char> buffer, size_t& len) const;

 private:
  friend class RowIterator;
  RowCells() = default;
  const RenderState::Impl* state_ = nullptr;
  int32_t row_ = -1;
  int32_t col_ = -1;
};

}  // namespace tarnwick::vt::engine
