#pragma once

// One rendered screen as the painter needs it. The terminal keeps one Frame and updates it in
// place, re-reading only the rows the engine reports as changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vt/types.hpp"

namespace tarnwick::vt {

enum class CellWidth : uint8_t { Narrow = 0, Wide = 1, SpacerTail = 2 };

struct Cell {
  // The grapheme, at most 64 bytes of UTF-8; empty for a blank cell and for a longer grapheme.
  std::string text;
  std::optional<Rgb> fg;  // absent: the default foreground
  std::optional<Rgb> bg;  // absent: the default background
  bool bold = false;
  bool italic = false;
  bool faint = false;
  bool underline = false;  // any kind
  bool strikethrough = false;
  bool inverse = false;  // left for the painter to apply
  bool invisible = false;
  bool selected = false;
  CellWidth width = CellWidth::Narrow;

  // Every field, the text last: a painter compares rows of these every frame, where a cell that
  // changed mostly changed its pen or its one byte, and a string compare is a call.
  friend bool operator==(const Cell& a, const Cell& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.italic == b.italic &&
           a.faint == b.faint && a.underline == b.underline && a.strikethrough == b.strikethrough &&
           a.inverse == b.inverse && a.invisible == b.invisible && a.selected == b.selected &&
           a.width == b.width && a.text.size() == b.text.size() &&
           (a.text.size() == 1 ? a.text[0] == b.text[0] : a.text == b.text);
  }
};

// The cursor's part of a Frame, which Terminal::cursor reads without the rows.
struct FrameCursor {
  bool cursor_in_view = false;
  uint16_t cursor_x = 0;
  uint16_t cursor_y = 0;
  bool cursor_visible = false;
  bool cursor_blinking = false;
  CursorShape cursor_style = CursorShape::Block;
};

// The cursor fields come first, from FrameCursor, so that the cursor read alone and the
// frame's share one shape.
struct Frame : FrameCursor {
  std::vector<std::vector<Cell>> rows;  // the viewport, top first; each row has `cols` cells
  // One per row: a new number each time the row is read again, so a painter that keeps what it
  // drew knows which rows to look at. Numbers are never reused within one terminal.
  std::vector<uint64_t> versions;
  uint64_t last_version = 0;
  uint16_t cols = 0;
  std::optional<Rgb> cursor_color;
  // A program changed the colours (OSC 4, 10, 11, 12) away from those last given.
  bool colors_changed = false;
  Rgb foreground;
  Rgb background;
};

}  // namespace tarnwick::vt
