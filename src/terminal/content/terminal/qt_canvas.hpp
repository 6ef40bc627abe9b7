#pragma once
// The painter's commands drawn with QPainter; glyphs go out as glyph runs of the very faces
// HarfBuzz shaped with, or as copies of what such a run gave before (GlyphBlit).

#include <QPainter>
#include <optional>

#include "terminal/content/terminal/glyph_blit.hpp"
#include "terminal/content/terminal/paint.hpp"

namespace tarnwick::terminal_view {

class QtCanvas final : public Canvas {
 public:
  QtCanvas(QPainter& painter, fonts::TextSystem& ts) : painter_(painter), ts_(ts) {}
  void quad(const Rect& r, theme::Color color, float border = 0) override;
  void glyphs(std::string_view text, const std::vector<PlacedGlyph>& glyphs, theme::Color color,
              float size) override;
  float pixel_ratio() const override;

 private:
  QPainter& painter_;
  fonts::TextSystem& ts_;
  std::optional<GlyphBlit> blit_;
};

QColor to_qcolor(theme::Color c);

}  // namespace tarnwick::terminal_view
