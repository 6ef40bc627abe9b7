#pragma once
// Block elements and straight box-drawing lines drawn from the cell's own box instead of the
// font: the font's outlines neither fill a cell of our height nor meet the neighbouring cell at
// a fractional width, so meters show seams and frames show breaks. Every edge here is snapped to
// device pixels with the same rounding for both neighbours, so adjacent cells tile exactly.

#include <cstdint>
#include <string_view>

#include "theme/color.hpp"

namespace tarnwick::terminal_view {

class Canvas;

namespace cell_glyphs {

// A cell's box in whole device pixels: [left, right) x [top, bottom).
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
};

// The box of `cells` cells starting at column `col` of the row whose top is `row_top`, snapped
// so that one cell's right edge is its right neighbour's left edge.
Box cell_box(float x0, float row_top, float cell_width, float cell_height, size_t col, int cells,
             float pixel_ratio);

// Whether a cell whose whole text is `text` is drawn here rather than shaped.
bool covers(std::string_view text);

// Draws `text` into `box` as non-overlapping quads in `color` (so a translucent colour stays
// even); `font_size` sets the stroke weight. Returns false, drawing nothing, for text it does
// not cover.
bool draw(std::string_view text, const Box& box, float font_size, float pixel_ratio,
          theme::Color color, Canvas& canvas);

}  // namespace cell_glyphs
}  // namespace tarnwick::terminal_view
