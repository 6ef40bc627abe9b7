#pragma once
// Turns one screen of cells into quads and positioned glyphs. The grid is what the user reads,
// so every glyph cluster is placed on its own cells: proportional fallbacks, wide characters
// and ligatures never drift. The painter keeps nothing between frames; a view that repaints
// only some rows hands it the rows to draw and clips to them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/content/terminal/metrics.hpp"
#include "terminal/fonts/text_system.hpp"
#include "theme/color.hpp"
#include "vt/frame.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::terminal_view {

// The grid's inset inside its canvas; the same on the far sides.
inline constexpr float kPadX = 14;
inline constexpr float kPadY = 10;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct PlacedGlyph {
  fonts::FaceId face = 0;
  uint32_t id = 0;
  float x = 0, y = 0;  // absolute, on the baseline
  bool emoji = false;
};

// Where the painter draws; Qt in the view, a recording in tests.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // `border` > 0 draws only the outline of that width.
  virtual void quad(const Rect& r, theme::Color color, float border = 0) = 0;
  // One shaped run; `text` is what was shaped, for recordings.
  virtual void glyphs(std::string_view text, const std::vector<PlacedGlyph>& glyphs,
                      theme::Color color, float size) = 0;
  // Device pixels per unit, for geometry that must land on whole pixels.
  virtual float pixel_ratio() const { return 1.0f; }
};

struct Paint {
  vt::Frame frame;
  std::vector<vt::MatchSpan> spans;
  std::optional<std::string> preedit;
  Metrics metrics;
  theme::Color background;
  theme::Color fill;
  theme::Color selection;
  theme::Color cursor_color;
  theme::Color match_color;
  theme::Color current_match_color;
  std::optional<std::pair<float, float>> glide;
  bool focused = false;
  bool blink_on = true;
};

namespace paint {
struct Slot {
  uint64_t offset = 0;
  uint16_t column = 0;
  uint8_t width = 1;
};
// The band of x on one row that a paint must cover; glyphs that cannot reach into it are not
// drawn (the canvas is clipped to it anyway).
struct Across {
  float left = 0, right = 0;
  float reach = 0;  // how far past its cell a glyph of the row may reach sideways
};
}  // namespace paint

void paint_frame(const Rect& bounds, Paint paint, Canvas& canvas, fonts::TextSystem& ts);

// What each row drew, kept by a view until the row changes: a row drawn again as it was (under
// a cursor that moved, beside a change, after an expose) is drawn from its picture, not shaped
// and laid out again. A picture is for one row number, frame version and set of matches on the
// row; the view drops them all when anything that changes every row does.
class RowPictures {
 public:
  void clear() { rows_.clear(); }
  // One command a row drew.
  struct Op {
    Rect r;
    theme::Color color;
    float border = 0;  // for a quad
    std::vector<PlacedGlyph> glyphs;
    float size = 0;  // > 0: a glyph run
  };

 private:
  friend void paint_rows(const Rect&, const Paint&, const std::vector<std::vector<vt::Cell>>&,
                         const std::vector<uint64_t>&, const std::vector<char>&,
                         const std::vector<paint::Across>*, Canvas&, fonts::TextSystem&,
                         RowPictures*);
  struct Picture {
    uint64_t version = 0;
    std::vector<vt::MatchSpan> spans;
    std::vector<Op> ops;
  };
  std::vector<Picture> rows_;
  std::vector<PlacedGlyph> scratch_;
};

// The rows of `rows` whose flag in `which` is set, then the cursor, with `paint`'s settings (its
// own frame's rows are not read, so they need not be copied in); `versions` are the rows'
// versions, for `pictures`, which may be null. No fill: the caller lays it down and clips the
// canvas to what it repaints. A row's glyphs may reach a little into its neighbours, so the
// caller also flags the rows around the ones it repaints where that can happen. `across`, when
// given, holds for each row the band of x the canvas is clipped to there; a row whose band is
// narrower than the grid draws only what can reach into it.
void paint_rows(const Rect& bounds, const Paint& paint,
                const std::vector<std::vector<vt::Cell>>& rows,
                const std::vector<uint64_t>& versions, const std::vector<char>& which,
                const std::vector<paint::Across>* across, Canvas& canvas, fonts::TextSystem& ts,
                RowPictures* pictures);

// Shapes `text` as one line and places each cluster on the cells of its run_slots; with
// `across`, only the glyphs that may reach into that band.
void paint_run(std::string_view text, const std::vector<paint::Slot>& run_slots,
               const fonts::FontDesc& font, theme::Color color, float origin_x, float row_top,
               const Metrics& metrics, fonts::TextSystem& ts, Canvas& canvas,
               const paint::Across* across = nullptr);

// Whether the font may join the glyphs of cells beside each other (ligatures, contextual forms).
bool joins_cells(const Metrics& m);

// How far past its cell a glyph's ink may reach sideways, for `Across`: a fallback face's glyph
// or a colour picture is at most the em square wide, and a wide cell two cells. The font's own
// ASCII stays within a cell of its own.
inline float glyph_reach(const Metrics& m, bool only_ascii) {
  return only_ascii ? m.cell_width : 4 * m.cell_width + m.size;
}

inline theme::Color opaque(vt::Rgb c) {
  return theme::Color::rgb((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
}

}  // namespace tarnwick::terminal_view
