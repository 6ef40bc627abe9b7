/*
 * Turns a font and a size into the cell size and vertical offsets that rows are painted by, with
 * fixed fractions of the size standing in for metrics the font system cannot give.
 */
#include "terminal/content/terminal/metrics.hpp"

#include <algorithm>
#include <cmath>

namespace tarnwick::terminal_view {

float round_half_away(float v) { return std::round(v); }

Metrics Metrics::measure(const fonts::TermFont& tf, fonts::TextSystem& ts, float s) {
  Metrics m;
  m.font = tf.font();
  m.size = s;
  auto face = ts.resolve(m.font);
  std::optional<float> adv = face ? ts.advance(*face, 'M', s) : std::nullopt;
  float a = adv ? *adv : 0.6f * s;
  m.cell_width = std::max(a + tf.letter_spacing, 1.0f);
  m.cell_height = std::max(round_half_away(s * tf.line_height), std::ceil(s));
  auto vm = face ? ts.vmetrics(*face, s) : std::nullopt;
  float asc = vm ? vm->ascent : 0.8f * s;
  float desc = vm ? std::fabs(vm->descent) : 0.2f * s;
  // Negative when the ink is taller than the cell: ascent 12 and descent 4 in a 14 high cell give
  // -1, so the baseline is 11 and ink_overflow 1.
  float pad = (m.cell_height - asc - desc) * 0.5f;
  m.baseline = asc + pad;
  m.ink_overflow = std::max(0.0f, -pad);
  m.underline_y = m.baseline + 0.618f * desc;
  m.strike_y = pad + 0.7f * asc;
  m.box_top = std::max(round_half_away(m.baseline - s * asc / std::max(asc + desc, 1.0f)), 0.0f);
  m.box_height = std::max(std::min(round_half_away(s), m.cell_height - m.box_top), 1.0f);
  return m;
}

}  // namespace tarnwick::terminal_view
