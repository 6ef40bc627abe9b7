#pragma once
// Glyphs copied into the window's image as Qt drew them once, instead of Qt blending each one
// again at every paint. Qt's blend of a glyph is a function of the pixel under it, the pen and
// the coverage alone, so where every pixel the glyph covers holds one colour, the pixels Qt gave
// over that colour once (in an image of the same format, at the same fraction of a pixel) are
// the pixels it would give now. Anywhere else (ink of another glyph under it, an edge of the
// repainted region, a transform) Qt draws the glyph itself.

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "terminal/fonts/text_system.hpp"

namespace tarnwick::terminal_view {

class GlyphBlit {
 public:
  // For one paint on `painter`; copies nothing when its device is not a plain 32-bit image.
  explicit GlyphBlit(QPainter& painter);
  // Draws the glyph when it can (true), or leaves it to the caller's Qt path (false). A glyph
  // with no ink, or none inside the region being repainted, is drawn by doing nothing. After a
  // false with `check_next` set, the caller draws the glyph with Qt at once and calls check().
  bool draw(const QRawFont& font, fonts::FaceId face, uint32_t id, float size, QPointF pen,
            QColor color);
  // Reads the painter's state for the glyphs that follow, all in `color`; false: Qt draws them
  // all (as it does for a pen whose glyphs were seldom found copied before).
  bool ready(QColor color);
  bool check_next() const { return check_.has_value(); }
  // Glyphs Qt is to draw are held by the caller and drawn in one call. After a false with
  // `draw_held_first` set, the glyph lies where held ink may fall: the caller draws what it
  // holds, then asks again.
  void hold(QPointF pen, float size);
  void held_drawn() { held_ = QRect(); }
  bool draw_held_first() const { return draw_held_first_; }
  // Compares what Qt just drew in the window with what it draws in an image. Qt may draw a
  // face's glyphs into a window otherwise than into an image (subpixel text where the desktop
  // asks for it): the first glyphs of each face are drawn both ways, and a face whose two
  // differ is never copied.
  void check();

 private:
  struct Place {
    fonts::FaceId face = 0;
    uint32_t id = 0;
    uint32_t size;    // the bits of the float
    uint32_t fx, fy;  // the pen's fraction of a pixel, in 64ths
    QImage::Format format;
    bool operator==(const Place&) const = default;
  };
  struct Hash {
    size_t operator()(const Place& p) const;
  };
  // Whether a face at a size draws the same into the window as into an image.
  struct Trust {
    int same = 0;  // glyphs found the same
    bool differs = false;
  };
  // What one glyph at one fraction of a pixel covers, and the pixels it gave over the colours
  // it was drawn on.
  struct Glyph {
    // The box of pixels the glyph covers, from the pen's whole pixel; empty without ink.
    int dx = 0, dy = 0, w = 0, h = 0;
    bool measured = false;  // false: it could not be measured, and Qt draws it
    struct Painted {
      QRgb color, under;
      std::vector<QRgb> pixels;
    };
    std::vector<Painted> painted;
    // The last colour pairs it missed: a pair is kept only when it comes again, so that text in
    // ever new colours does not pay for drawing each glyph twice.
    std::array<std::pair<QRgb, QRgb>, 8> missed{};
    uint8_t next_missed = 0;
    Trust* trust = nullptr;  // its face's, at its size
  };
  // The glyph kept for a place; none the first time the place is drawn (Qt draws it).
  Glyph* glyph(const QRawFont& font, const Place& place);
  const std::vector<QRgb>& pixels(const QRawFont& font, const Place& place, Glyph& g, QColor color,
                                  QRgb under);
  // The glyph drawn by Qt alone on an image filled with `under`.
  QImage render(const QRawFont& font, const Place& place, QColor color, QRgb under,
                QPoint& pen_pixel) const;

  struct Check {
    Trust* trust;
    const QRawFont* font;
    Place place;
    Glyph* glyph;
    QRect at;
    QColor color;
    QRgb under;
  };
  std::optional<Check> check_;

  QPainter& painter_;
  QImage* image_ = nullptr;
  bool usable_ = false;
  QPointF shift_;  // the painter's, in whole pixels
  QRect held_;     // where the held glyphs may have ink, at most
  bool draw_held_first_ = false;
  int renders_left_ = 48;    // glyphs this paint may draw to keep
  std::vector<QRect> clip_;  // y-x sorted, as a region keeps them
  std::vector<QRect> parts_;
  // How often glyphs in a pen were found copied: a run in a pen that mostly misses is drawn by
  // Qt in one call, as copying needs each glyph drawn on its own.
  struct PenLuck {
    uint32_t runs = 0, found = 0, missed = 0, skipped = 0;
  };
  PenLuck* luck_ = nullptr;
  static std::unordered_map<QRgb, PenLuck>& pen_luck();

  static std::unordered_map<Place, Glyph, Hash>& glyphs();
  static std::map<std::tuple<fonts::FaceId, uint32_t, QImage::Format>, Trust>& trust();
};

}  // namespace tarnwick::terminal_view
