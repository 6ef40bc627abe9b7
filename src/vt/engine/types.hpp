#pragma once

// Value types and numbered enums shared by every part of the engine. The numbers are part of the
// interface: callers store and compare them, so they never change.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnwick::vt::engine {

// Outcome of every engine call that can fail.
enum class Status : int32_t {
  ok = 0,
  out_of_memory = -1,
  invalid_value = -2,
  out_of_space = -3,  // the caller's buffer is too small; the needed size is reported
  no_value = -4,
  io_error = -5,
  limit_exceeded = -6,
  rejected = -7,
};

constexpr int32_t code(Status s) { return static_cast<int32_t>(s); }

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};
static_assert(sizeof(Rgb) == 3, "lists of Rgb are handed over as they are");

using Palette = std::array<Rgb, 256>;

enum class ColorScheme : int32_t { light = 0, dark = 1 };

// Cursor shapes as stored in the options and reported by the render state. Any other value reads
// as block.
enum class CursorStyle : int32_t { bar = 0, block = 1, underline = 2, block_hollow = 3 };

// Coordinate systems for points:
//  active   - the bottom screen-full (what the program addresses), row 0 at its top;
//  viewport - what is shown, which differs from active while scrolled back;
//  screen   - everything: the oldest scrollback line is row 0;
//  history  - the scrollback only, row 0 its oldest line.
enum class PointTag : int32_t { active = 0, viewport = 1, screen = 2, history = 3 };

struct Coordinate {
  uint16_t col = 0;
  uint32_t row = 0;
  friend constexpr bool operator==(const Coordinate&, const Coordinate&) = default;
};

struct Point {
  PointTag tag = PointTag::active;
  Coordinate coord;
};

enum class CellWide : uint8_t { narrow = 0, wide = 1, spacer_tail = 2, spacer_head = 3 };

enum class Underline : uint8_t {
  none = 0,
  single = 1,
  double_line = 2,
  curly = 3,
  dotted = 4,
  dashed = 5
};

// An untracked reference to one cell. It names the cell by its position in the whole buffer at
// the time it was taken; it does not follow later scrolling. Treat the fields as opaque.
struct GridRef {
  uint64_t line = 0;  // absolute line number since the terminal was created
  uint16_t col = 0;
  uint32_t generation = 0;  // layout generation (changes on reflow and on clearing history)
  friend constexpr bool operator==(const GridRef&, const GridRef&) = default;
};

// A linear selection (or search match) from start to end, both cells included.
struct Selection {
  GridRef start;
  GridRef end;
  bool rectangle = false;  // accepted for completeness; only linear selections are supported
};

enum class ScrollTag : int32_t { top = 0, bottom = 1, delta = 2 };

struct ScrollViewport {
  ScrollTag tag = ScrollTag::bottom;
  int64_t delta = 0;  // rows for ScrollTag::delta; negative moves toward older lines
};

struct Scrollbar {
  uint64_t total = 0;   // lines in scrollback plus active screen
  uint64_t offset = 0;  // first line shown
  uint64_t len = 0;     // lines shown
};

struct SizeReport {
  uint16_t rows = 0;
  uint16_t cols = 0;
  uint32_t cell_width = 0;   // pixels
  uint32_t cell_height = 0;  // pixels
};

// Modifier bits of key and mouse events.
enum ModBits : uint8_t { mod_shift = 1, mod_ctrl = 2, mod_alt = 4, mod_super = 8 };

enum class ClipboardLocation : int32_t { standard = 0, selection = 1, primary = 2 };

enum class ClipboardResult : int32_t {
  success = 0,
  denied = 1,
  unsupported = 2,
  invalid_data = 4,
};

}  // namespace tarnwick::vt::engine
