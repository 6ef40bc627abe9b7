#include "terminal/app/modals/shadow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "terminal/ui/nine_slice.hpp"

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

// The rings around a square card of 2 × corner + 1 at (reach, reach), at a whole device pixel
// ratio, cut to be laid around a card of any size.
const ui::NineSlice& pieces(int ratio) {
  static ui::NineSlice made;
  static int made_for = 0;
  if (made_for == ratio) return made;
  const int side = 2 * corner() + 1 + 2 * reach();
  QImage image(side * ratio, side * ratio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter q(&image);
    q.scale(ratio, ratio);
    paint_rings(q, QRectF(reach(), reach(), 2 * corner() + 1, 2 * corner() + 1));
  }
  image.setDevicePixelRatio(ratio);
  made = ui::NineSlice(image, reach() + corner());
  made_for = ratio;
  return made;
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
  pieces(ratio).lay(p, out);
}
}  // namespace tarnwick::modals::shadow
