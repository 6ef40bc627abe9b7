#include "terminal/app/modals/shadow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRgb>

#include "terminal/ui/paint.hpp"

namespace tarnwick::modals::shadow {
namespace {

constexpr float kCardRadius = 12;

struct Ring {
  float dx, dy, blur, spread;
};
// Two soft black shadows at 10 % under the card.
constexpr Ring kShadows[] = {{0, 10, 15, -3}, {0, 4, 6, -4}};

// A blurred shadow drawn as rings of falling density: cheap and close enough to a Gaussian.
void paint_one(QPainter& p, const QRectF& card, const Ring& s) {
  const int steps = std::max(1, static_cast<int>(s.blur));
  const QRectF base =
      card.adjusted(-s.spread, -s.spread, s.spread, s.spread).translated(s.dx, s.dy);
  const int alpha_each = std::max(1, static_cast<int>(0.10 * 255 / steps + 0.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, alpha_each));
  for (int i = 0; i < steps; ++i) {
    const float grow = s.blur / 2 - static_cast<float>(i);
    const QRectF r = base.adjusted(-grow, -grow, grow, grow);
    if (r.width() <= 0 || r.height() <= 0) continue;
    const float radius = std::max(0.0f, kCardRadius + grow);
    p.drawRoundedRect(r, radius, radius);
  }
}

float offset(const Ring& s) { return std::max(std::abs(s.dx), std::abs(s.dy)); }

// How deep into the card, from each edge, a ring's corner still bends: past it every ring runs
// straight, so each row (or column) of the shadow repeats along the edge. Two pixels more for the
// antialiased border.
int corner() {
  float deepest = 0;
  for (const Ring& s : kShadows)
    deepest = std::max(deepest, kCardRadius + s.blur + std::abs(s.spread) + offset(s));
  return static_cast<int>(std::ceil(deepest)) + 2;
}

// Logical pixels of an edge laid by one piece: the edges are laid as repeated plain copies,
// since a stretch goes through the painter's slow scaling path whenever the repainted region is
// more than one rectangle.
constexpr int kTile = 64;

struct Pieces {
  QImage image;   // the rings around a square card of 2 × corner + 1 at (reach, reach)
  QImage across;  // kTile wide and as high as `image`: every column is its middle one
  QImage down;    // as wide as `image` and kTile high: every row is its middle one
  QColor middle;  // under the card, past every corner
};

// At a whole device pixel ratio.
const Pieces& pieces(int ratio) {
  static Pieces made;
  static int made_for = 0;
  if (made_for == ratio) return made;
  const int side = (2 * corner() + 1 + 2 * reach()) * ratio;
  const int mid = (reach() + corner()) * ratio;
  constexpr auto kFormat = QImage::Format_ARGB32_Premultiplied;
  QImage image(side, side, kFormat);
  image.fill(Qt::transparent);
  {
    QPainter q(&image);
    q.scale(ratio, ratio);
    paint_rings(q, QRectF(reach(), reach(), 2 * corner() + 1, 2 * corner() + 1));
  }
  auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
  QImage across(kTile * ratio, side, kFormat), down(side, kTile * ratio, kFormat);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(across.scanLine(y));
    std::fill(line, line + across.width(), at(mid, y));
  }
  for (int y = 0; y < down.height(); ++y)
    std::memcpy(down.scanLine(y), image.constScanLine(mid), static_cast<std::size_t>(side) * 4);
  made.middle = QColor::fromRgba(qUnpremultiply(at(mid, mid)));
  for (QImage* i : {&image, &across, &down}) i->setDevicePixelRatio(ratio);
  made.image = std::move(image);
  made.across = std::move(across);
  made.down = std::move(down);
  made_for = ratio;
  return made;
}

// Lays the prepared pieces around a card whose shadow covers `out`: corners copied, edges
// repeated, the middle filled. The pieces do not overlap, so each is blended as it lands.
void lay_pieces(QPainter& p, const QRect& out, int ratio) {
  const Pieces& pc = pieces(ratio);
  const int mid = reach() + corner();
  const int w = out.width(), h = out.height();
  const QPoint o = out.topLeft();
  // Where the corners end, across and down, and where in the pieces the far ones start.
  const int x_cut[] = {0, mid, w - mid, w}, y_cut[] = {0, mid, h - mid, h};
  const int far = (mid + 1) * ratio;
  for (int i : {0, 2})
    for (int j : {0, 2})
      ui::draw_in_bands(p, QRect(o + QPoint(x_cut[i], y_cut[j]), QSize(mid, mid)), pc.image,
                        QPoint(i ? far : 0, j ? far : 0));
  for (int x = mid; x < w - mid; x += kTile) {
    const int n = std::min(kTile, w - mid - x);
    ui::draw_in_bands(p, QRect(o + QPoint(x, 0), QSize(n, mid)), pc.across, QPoint(0, 0));
    ui::draw_in_bands(p, QRect(o + QPoint(x, h - mid), QSize(n, mid)), pc.across,
                      QPoint(0, far));
  }
  for (int y = mid; y < h - mid; y += kTile) {
    const int n = std::min(kTile, h - mid - y);
    ui::draw_in_bands(p, QRect(o + QPoint(0, y), QSize(mid, n)), pc.down, QPoint(0, 0));
    ui::draw_in_bands(p, QRect(o + QPoint(w - mid, y), QSize(mid, n)), pc.down, QPoint(far, 0));
  }
  ui::fill_in_bands(p, QRect(o + QPoint(mid, mid), QSize(w - 2 * mid, h - 2 * mid)), pc.middle);
}

}  // namespace

int reach() {
  float widest = 0;
  for (const Ring& s : kShadows) widest = std::max(widest, s.blur / 2 + s.spread + offset(s));
  return static_cast<int>(std::ceil(widest)) + 2;
}

QRect bounds(const QRect& card) {
  const int r = reach();
  return card.adjusted(-r, -r, r, r);
}

void paint_rings(QPainter& p, const QRectF& card) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  for (const Ring& s : kShadows) paint_one(p, card, s);
  p.restore();
}

void paint(QPainter& p, const QRect& card) {
  const int k = corner();
  const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
  const int ratio = static_cast<int>(std::lround(dpr));
  const QTransform& t = p.transform();
  const bool whole = ratio >= 1 && std::abs(dpr - ratio) < 1e-6 &&
                     t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
                     t.dy() == std::floor(t.dy());
  if (!whole) {
    paint_rings(p, QRectF(card));
    return;
  }
  const QRect out = bounds(card);
  if (card.width() < 2 * k + 1 || card.height() < 2 * k + 1) {
    // Too small for the pieces: its own picture, blended once like them.
    QImage image(out.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter q(&image);
      q.scale(ratio, ratio);
      paint_rings(q, QRectF(card.translated(-out.topLeft())));
    }
    p.drawImage(out, image);
    return;
  }
  lay_pieces(p, out, ratio);
}
}  // namespace tarnwick::modals::shadow
