#include "terminal/ui/paint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "terminal/ui/nine_slice.hpp"

namespace tarnwick::ui {

QFont ui_font(float px, int weight, bool mono) {
  QFont f = mono ? QFont(QString::fromLatin1(kMonoFamily)) : QFont();
  if (mono) f.setStyleHint(QFont::Monospace);
  f.setPixelSize(std::max(1, static_cast<int>(px + 0.5f)));
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

void paint_rounded(QPainter& p, const QRectF& r, float radius, Color fill) {
  const qreal rr = std::min<qreal>(radius, std::min(r.width(), r.height()) / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(qcolor(fill));
  p.drawRoundedRect(r, rr, rr);
}

namespace {

// Rows of device pixels per band: under the pool's threshold of 96 spans even where the clip
// splits each row into seven pieces.
constexpr int kBandRows = 12;

int band_height(const QPainter& p) {
  const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
  return std::max(1, static_cast<int>(kBandRows / std::max<qreal>(1.0, dpr)));
}

}  // namespace

void fill_in_bands(QPainter& p, const QRect& r, const QColor& color) {
  const int band = band_height(p);
  for (int y = r.top(); y <= r.bottom(); y += band)
    p.fillRect(QRect(r.left(), y, r.width(), std::min(band, r.bottom() + 1 - y)), color);
}

void draw_in_bands(QPainter& p, QPoint at, const QImage& image) {
  const qreal ratio = image.devicePixelRatio();
  const int band = band_height(p);
  const int rows = static_cast<int>(std::lround(image.height() / ratio));
  for (int y = 0; y < rows; y += band) {
    const int h = std::min(band, rows - y);
    p.drawImage(QPointF(at + QPoint(0, y)), image, QRectF(0, y * ratio, image.width(), h * ratio));
  }
}

void draw_in_bands(QPainter& p, const QRect& target, const QImage& image, QPoint from) {
  const int ratio = std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
  const int band = band_height(p);
  for (int y = 0; y < target.height(); y += band) {
    const int h = std::min(band, target.height() - y);
    p.drawImage(QRect(target.x(), target.y() + y, target.width(), h), image,
                QRect(from.x(), from.y() + y * ratio, target.width() * ratio, h * ratio));
  }
}

namespace {

void draw_frame(QPainter& p, const QRectF& r, const Frame& frame, qreal rr) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (frame.fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(*frame.fill));
    p.drawRoundedRect(r, rr, rr);
  }
  if (frame.border) {
    // Half a pixel in, so the 1-px line lands on whole pixels.
    const QRectF line = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(qcolor(*frame.border), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(line, std::max<qreal>(0, rr - 0.5), std::max<qreal>(0, rr - 0.5));
  }
  p.restore();
}

qreal clamped_radius(const QRectF& r, const Frame& frame) {
  return std::min<qreal>(frame.radius, std::min(r.width(), r.height()) / 2);
}

// An antialiased rounded fill and stroke is the costliest thing in most repaints, and the kit
// draws the same few frames again and again (a dialog's card, its fields and buttons on every
// frame of its entry, at a new size each time). So a frame large enough is laid from pieces cut
// from one drawn around a small box: no drawing, and nothing kept per size. Only on whole pixels:
// anywhere else the pieces would not land as the drawing does.
struct SliceKey {
  int ratio = 0;
  std::uint32_t fill = 0, border = 0;
  bool has_fill = false, has_border = false;
  float radius = 0;
  bool operator==(const SliceKey&) const = default;
};

// How far in from each side a frame's corner still bends, with a pixel for its antialiased edge.
int slice_corner(const Frame& frame) {
  return static_cast<int>(std::ceil(std::max(0.0f, frame.radius))) + 1;
}

const NineSlice& kept_slices(const Frame& frame, int ratio) {
  struct Kept {
    SliceKey key;
    NineSlice slices;
  };
  static std::vector<Kept> kept;
  constexpr std::size_t kMostKept = 64;  // a theme's few frames; each is a few kilobytes
  const SliceKey key{ratio,
                     frame.fill ? frame.fill->value : 0u,
                     frame.border ? frame.border->value : 0u,
                     frame.fill.has_value(),
                     frame.border.has_value(),
                     frame.radius};
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->key == key) {
      // The last used stay at the back, the first to go at the front.
      std::rotate(it, it + 1, kept.end());
      return kept.back().slices;
    }
  }
  const int c = slice_corner(frame), side = 2 * c + 1;
  QImage image(side * ratio, side * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter q(&image);
    const QRectF at(0, 0, side, side);
    draw_frame(q, at, frame, clamped_radius(at, frame));
  }
  if (kept.size() >= kMostKept) kept.erase(kept.begin());
  kept.push_back(Kept{key, NineSlice(image, c)});
  return kept.back().slices;
}

bool whole(qreal v) { return v == std::floor(v); }

}  // namespace

void paint_frame(QPainter& p, const QRectF& r, const Frame& frame) {
  const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
  const int ratio = static_cast<int>(std::lround(dpr));
  const QTransform& t = p.transform();
  const bool on_pixels = ratio >= 1 && std::abs(dpr - ratio) < 1e-6 &&
                         t.type() <= QTransform::TxTranslate && whole(t.dx()) && whole(t.dy()) &&
                         whole(r.x()) && whole(r.y()) && whole(r.width()) && whole(r.height()) &&
                         r.width() > 0 && r.height() > 0 &&
                         p.compositionMode() == QPainter::CompositionMode_SourceOver;
  if (on_pixels && (frame.fill || frame.border)) {
    const int c = slice_corner(frame);
    if (r.width() >= 2 * c + 1 && r.height() >= 2 * c + 1) {
      kept_slices(frame, ratio).lay(p, r.toRect());
      return;
    }
  }
  paint_frame_drawn(p, r, frame);
}

void paint_frame_drawn(QPainter& p, const QRectF& r, const Frame& frame) {
  draw_frame(p, r, frame, clamped_radius(r, frame));
}

void paint_card(QPainter& p, const QRectF& r, const Frame& frame) {
  if (frame.fill) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    paint_frame_drawn(p, r, Frame{frame.fill, std::nullopt, frame.radius});
    p.restore();
  }
  if (frame.border) paint_frame(p, r, Frame{std::nullopt, frame.border, frame.radius});
}

}  // namespace tarnwick::ui
