#include "terminal/app/modals/shadow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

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

// The rings around a square card of 2 × corner + 1 at (reach, reach), at a whole device pixel
// ratio; the middle row and column are the ones a larger card repeats.
const QImage& pieces(int ratio) {
  static QImage image;
  static int made_for = 0;
  if (made_for != ratio) {
    const int side = 2 * corner() + 1 + 2 * reach();
    image = QImage(side * ratio, side * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter q(&image);
    q.scale(ratio, ratio);
    paint_rings(q, QRectF(reach(), reach(), 2 * corner() + 1, 2 * corner() + 1));
    made_for = ratio;
  }
  return image;
}

// Lays the prepared pieces around a card at (reach, reach) of `into`, which is as large as the
// card's bounds. Each piece is a plain copy or a stretch of a single row or column.
void lay_pieces(QPainter& p, const QSize& card, int ratio) {
  const int k = corner(), r = reach();
  const QImage& image = pieces(ratio);
  const int side = 2 * k + 1 + 2 * r;
  // Cuts in the prepared picture and where they land around this card.
  const int from_x[] = {0, r + k, r + k + 1, side};
  const int from_y[] = {0, r + k, r + k + 1, side};
  const int to_x[] = {0, r + k, r + card.width() - k, card.width() + 2 * r};
  const int to_y[] = {0, r + k, r + card.height() - k, card.height() + 2 * r};
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const QRect target(to_x[i], to_y[j], to_x[i + 1] - to_x[i], to_y[j + 1] - to_y[j]);
      const QRect source(from_x[i] * ratio, from_y[j] * ratio, (from_x[i + 1] - from_x[i]) * ratio,
                         (from_y[j + 1] - from_y[j]) * ratio);
      p.drawImage(target, image, source);
    }
  }
}

// The whole shadow of a card of this size, pieces laid once. Stretching the pieces on every
// paint went through the painter's slow scaling path whenever the repainted region was more than
// one rectangle (a card's box and the title bar's lock button changing together), 2-9 ms a paint
// while the vault derives a key. A window shows one card at a time, and a prompt over a dialog
// alternates two sizes, so two are kept. A card entering grows a little on every frame; each
// picture is drawn into memory kept from the last one, since memory handed back and taken again
// costs a page fault per 4 KiB on first touch (tens of microseconds each on some virtual
// machines), several milliseconds per frame at a dialog's size.
const QImage& picture(const QSize& card, int ratio) {
  struct Kept {
    QSize card;
    int ratio = 0;
    std::unique_ptr<uchar[]> memory;
    std::size_t capacity = 0;
    QImage image;
  };
  static Kept kept[2];
  for (Kept* k : {&kept[0], &kept[1]}) {
    if (k->ratio == ratio && k->card == card) {
      if (k != &kept[0]) std::swap(kept[0], kept[1]);
      return kept[0].image;
    }
  }
  std::swap(kept[0], kept[1]);
  Kept& k = kept[0];
  const int r = reach();
  const QSize size = (card + QSize(2 * r, 2 * r)) * ratio;
  const qsizetype line = static_cast<qsizetype>(size.width()) * 4;
  const std::size_t need = static_cast<std::size_t>(line) * static_cast<std::size_t>(size.height());
  k.image = QImage();
  if (need > k.capacity) {
    // A little room to grow, so a card entering does not take new memory on every frame.
    const std::size_t want = need + need / 4;
    k.memory.reset(new uchar[want]);
    k.capacity = want;
  }
  k.image = QImage(k.memory.get(), size.width(), size.height(), line,
                   QImage::Format_ARGB32_Premultiplied);
  k.image.setDevicePixelRatio(ratio);
  k.image.fill(Qt::transparent);
  {
    QPainter q(&k.image);
    lay_pieces(q, card, ratio);
  }
  k.card = card;
  k.ratio = ratio;
  return k.image;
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
  ui::draw_in_bands(p, out.topLeft(), picture(card.size(), ratio));
}
}  // namespace tarnwick::modals::shadow
