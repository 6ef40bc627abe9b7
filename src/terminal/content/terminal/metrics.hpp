#pragma once
// The cell size and vertical offsets of one frame, measured from the terminal font.

#include "terminal/fonts/font_desc.hpp"
#include "terminal/fonts/term_font.hpp"
#include "terminal/fonts/text_system.hpp"

namespace tarnwick::terminal_view {

struct Metrics {
  float cell_width = 7.8f;  // never rounded: columns stay exact across a wide grid
  float cell_height = 18;   // whole pixels
  fonts::FontDesc font;
  float size = 13;
  float baseline = 0;
  float underline_y = 0;
  float strike_y = 0;
  float box_top = 0;
  float box_height = 1;
  // How far the font's ascent and descent reach past the cell; 0 when they fit inside it.
  float ink_overflow = 0;

  bool operator==(const Metrics&) const = default;

  static Metrics measure(const fonts::TermFont& font, fonts::TextSystem& ts, float size);
};

// Halves away from zero, as every rounding of the grid.
float round_half_away(float v);

}  // namespace tarnwick::terminal_view
