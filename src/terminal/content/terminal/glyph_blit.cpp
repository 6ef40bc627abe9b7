#include "terminal/content/terminal/glyph_blit.hpp"

#include <QGlyphRun>
#include <QPaintEngine>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace tarnwick::terminal_view {

namespace {

// Glyphs of a face found drawn the same into the window and into an image before its glyphs are
// copied.
constexpr int kChecked = 8;

// Enough for every glyph of a few faces, sizes and colours at each fraction a grid uses.
constexpr size_t kMostKept = 32768;

size_t mix(size_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

size_t GlyphBlit::Hash::operator()(const Place& p) const {
  size_t h = mix(p.face, p.id);
  h = mix(h, p.size);
  h = mix(h, p.fx);
  h = mix(h, p.fy);
  return mix(h, uint64_t(p.format));
}

std::unordered_map<GlyphBlit::Place, GlyphBlit::Glyph, GlyphBlit::Hash>& GlyphBlit::glyphs() {
  static std::unordered_map<Place, Glyph, Hash> kept;
  return kept;
}

std::map<std::tuple<fonts::FaceId, uint32_t, QImage::Format>, GlyphBlit::Trust>&
GlyphBlit::trust() {
  static std::map<std::tuple<fonts::FaceId, uint32_t, QImage::Format>, Trust> kept;
  return kept;
}

GlyphBlit::GlyphBlit(QPainter& painter) : painter_(painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    default: return;
  }
  if (image->devicePixelRatio() != 1.0) return;
  // The region being repainted, in the image's pixels; outside it nothing may be written.
  const QRegion clip = engine->systemClip();
  if (clip.isEmpty()) return;
  clip_.assign(clip.begin(), clip.end());
  image_ = image;
}

QImage GlyphBlit::render(const QRawFont& font, const Place& place, QColor color, QRgb under,
                         QPoint& pen_pixel) const {
  const QRectF ink = font.boundingRect(place.id);
  constexpr int kMargin = 4;
  const int left = int(std::floor(ink.left())) - kMargin;
  const int top = int(std::floor(ink.top())) - kMargin;
  const int w = std::max(2 * kMargin, int(std::ceil(ink.right())) - left + kMargin + 1);
  const int h = std::max(2 * kMargin, int(std::ceil(ink.bottom())) - top + kMargin + 1);
  QImage image(w, h, place.format);
  image.fill(uint(under));
  QPainter p(&image);
  p.setRenderHints(painter_.renderHints());
  p.setPen(color);
  pen_pixel = QPoint(-left, -top);
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes({place.id});
  run.setPositions({QPointF(pen_pixel.x() + place.fx / 64.0, pen_pixel.y() + place.fy / 64.0)});
  p.drawGlyphRun(QPointF(0, 0), run);
  return image;
}

GlyphBlit::Glyph* GlyphBlit::glyph(const QRawFont& font, const Place& place) {
  // The last glyph found at each of a few slots, before the map: a paint asks for the same few
  // hundred glyphs thousands of times.
  static std::array<std::pair<Place, Glyph*>, 2048> recent{};
  auto& slot = recent[Hash()(place) % recent.size()];
  if (slot.second && slot.first == place) return slot.second;
  auto& kept = glyphs();
  if (auto it = kept.find(place); it != kept.end()) {
    slot = {place, &it->second};
    return &it->second;
  }
  // A glyph is measured and kept the second time it is drawn: text that draws ever new glyphs
  // (a flood of ideographs) would pay for each drawn three times, and keep them all.
  static std::unordered_set<Place, Hash> seen;
  if (seen.size() >= kMostKept) seen.clear();
  if (seen.insert(place).second) return nullptr;
  // Drawing a glyph to keep costs more than Qt's drawing it once: a paint keeps a few, and a
  // flood of new glyphs is left to Qt.
  if (renders_left_ == 0) {
    // The rest of the paint goes to Qt whole, without looking up what it would not keep.
    usable_ = false;
    return nullptr;
  }
  --renders_left_;
  seen.erase(place);
  if (kept.size() >= kMostKept) {
    kept.clear();
    recent.fill({});
  }
  // White on black: every pixel the glyph covers at all comes out other than black.
  QPoint pen;
  const QRgb black = 0xff000000;
  const QImage image = render(font, place, Qt::white, black, pen);
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] != black) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  Glyph g;
  if (x1 < 0) {
    g.measured = true;  // no ink
  } else if (x0 > 0 && y0 > 0 && x1 + 1 < image.width() && y1 + 1 < image.height()) {
    // Ink at the image's edge may go on past it: such a glyph is left to Qt.
    g.dx = x0 - pen.x(), g.dy = y0 - pen.y(), g.w = x1 - x0 + 1, g.h = y1 - y0 + 1;
    g.measured = true;
  }
  g.trust = &trust()[{place.face, place.size, place.format}];
  Glyph& kept_glyph = kept.emplace(place, std::move(g)).first->second;
  slot = {place, &kept_glyph};
  return &kept_glyph;
}

const std::vector<QRgb>& GlyphBlit::pixels(const QRawFont& font, const Place& place, Glyph& g,
                                           QColor color, QRgb under) {
  const QRgb rgba = color.rgba();
  for (const auto& p : g.painted)
    if (p.color == rgba && p.under == under) return p.pixels;
  // A glyph is drawn in a few colours on a few; one drawn in many keeps the latest.
  constexpr size_t kColours = 16;
  if (g.painted.size() >= kColours) g.painted.erase(g.painted.begin());
  QPoint pen;
  const QImage image = render(font, place, color, under, pen);
  std::vector<QRgb> px(size_t(g.w) * size_t(g.h));
  for (int y = 0; y < g.h; ++y)
    std::memcpy(
        px.data() + size_t(y) * g.w,
        reinterpret_cast<const QRgb*>(image.constScanLine(pen.y() + g.dy + y)) + pen.x() + g.dx,
        size_t(g.w) * sizeof(QRgb));
  g.painted.push_back({rgba, under, std::move(px)});
  return g.painted.back().pixels;
}

std::unordered_map<QRgb, GlyphBlit::PenLuck>& GlyphBlit::pen_luck() {
  static std::unordered_map<QRgb, PenLuck> kept;
  return kept;
}

bool GlyphBlit::ready(QColor color) {
  usable_ = false;
  if (renders_left_ == 0) return false;
  if (!image_ || painter_.hasClipping() || painter_.opacity() != 1.0 ||
      painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QTransform& t = painter_.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy()))
    return false;
  shift_ = QPointF(t.dx(), t.dy());
  auto& luck = pen_luck();
  if (luck.size() >= 4096) luck.clear();
  luck_ = &luck[color.rgba()];
  // A pen seen for the first time is likely one of text in ever new colours, whose glyphs
  // would all miss: Qt draws its first runs, in one call each.
  if (luck_->runs < 2) {
    ++luck_->runs;
    return false;
  }
  // A pen whose glyphs mostly missed is left to Qt, and tried again now and then with a part
  // of its record: what is drawn in it may have settled.
  if (luck_->found + luck_->missed >= 64 && luck_->missed > luck_->found) {
    if (++luck_->skipped % 64 != 0) return false;
    luck_->found /= 4, luck_->missed /= 4;
  }
  usable_ = true;
  return true;
}

bool GlyphBlit::draw(const QRawFont& font, fonts::FaceId face, uint32_t id, float size, QPointF pen,
                     QColor color) {
  check_.reset();
  draw_held_first_ = false;
  if (!usable_) return false;
  const double x = pen.x() + shift_.x(), y = pen.y() + shift_.y();
  if (!(x >= 0 && y >= 0 && x < 1e6 && y < 1e6)) return false;
  // Qt places a glyph by its pen in 64ths of a pixel, cut off toward zero: pens in one 64th draw
  // alike, whatever the fraction beyond.
  const int64_t qx = int64_t(x * 64), qy = int64_t(y * 64);
  const int ix = int(qx / 64), iy = int(qy / 64);
  const Place place{face,
                    id,
                    std::bit_cast<uint32_t>(size),
                    uint32_t(qx % 64),
                    uint32_t(qy % 64),
                    image_->format()};
  Glyph* found = glyph(font, place);
  if (!found) return false;
  Glyph& b = *found;
  if (!b.measured) return false;
  if (b.w == 0) return true;
  const QRect r(ix + b.dx, iy + b.dy, b.w, b.h);
  // The parts of the box inside the region: the region's bands run down the image, each a row
  // of rectangles of one height.
  if (r.intersects(held_)) {
    draw_held_first_ = true;
    return false;
  }
  parts_.clear();
  auto band = std::lower_bound(clip_.begin(), clip_.end(), r.top(),
                               [](const QRect& c, int top) { return c.bottom() < top; });
  for (; band != clip_.end() && band->top() <= r.bottom(); ++band)
    if (const QRect part = band->intersected(r); !part.isEmpty()) parts_.push_back(part);
  if (parts_.empty()) return true;
  if (!image_->rect().contains(r)) return false;
  // Not bits(): that would copy the image the painter is drawing into.
  uchar* bits = const_cast<uchar*>(image_->constBits());
  const qsizetype bpl = image_->bytesPerLine();
  auto at = [&](int x, int y) { return reinterpret_cast<QRgb*>(bits + y * bpl) + x; };
  const QRgb under = *at(parts_[0].x(), parts_[0].y());
  for (const QRect& part : parts_)
    for (int y = part.top(); y <= part.bottom(); ++y) {
      const QRgb* l = at(part.x(), y);
      QRgb other = 0;
      for (int i = 0; i < part.width(); ++i) other |= l[i] ^ under;
      if (other) return false;
    }
  Trust& t_face = *b.trust;
  if (t_face.differs) return false;
  if (t_face.same < kChecked) {
    // Qt draws it, and the caller lets it be compared, when all of it lies in the region.
    if (parts_.size() == 1 && parts_[0] == r)
      check_ = Check{&t_face, &font, place, &b, r, color, under};
    return false;
  }
  const QRgb rgba = color.rgba();
  const bool kept = std::any_of(b.painted.begin(), b.painted.end(),
                                [&](const auto& p) { return p.color == rgba && p.under == under; });
  if (kept) {
    ++luck_->found;
  } else if (!b.painted.empty()) {
    // A glyph known in other colours: text in ever new colours would pay for each glyph drawn
    // twice. A glyph measured but drawn in no colour yet is kept in this one at once.
    ++luck_->missed;
    const std::pair<QRgb, QRgb> pair{rgba, under};
    if (std::find(b.missed.begin(), b.missed.end(), pair) == b.missed.end()) {
      b.missed[b.next_missed++ % b.missed.size()] = pair;
      return false;
    }
  }
  if (!kept) {
    if (renders_left_ == 0) {
      usable_ = false;
      return false;
    }
    --renders_left_;
  }
  const auto& px = pixels(font, place, b, color, under);
  for (const QRect& part : parts_)
    for (int y = part.top(); y <= part.bottom(); ++y)
      std::memcpy(at(part.x(), y), px.data() + size_t(y - r.y()) * b.w + (part.x() - r.x()),
                  size_t(part.width()) * sizeof(QRgb));
  return true;
}

void GlyphBlit::hold(QPointF pen, float size) {
  // Far more than any glyph's ink: a ligature of three letters, marks stacked over a letter.
  const double x = pen.x() + shift_.x(), y = pen.y() + shift_.y();
  const QRect may(int(std::floor(x - 2 * size)), int(std::floor(y - 3 * size)),
                  int(std::ceil(8 * size)) + 2, int(std::ceil(5 * size)) + 2);
  held_ = held_.united(may);
}

void GlyphBlit::check() {
  if (!check_) return;
  const Check c = *check_;
  check_.reset();
  const auto& px = pixels(*c.font, c.place, *c.glyph, c.color, c.under);
  bool same = true;
  for (int y = 0; same && y < c.at.height(); ++y)
    same =
        std::memcmp(reinterpret_cast<const QRgb*>(image_->constScanLine(c.at.y() + y)) + c.at.x(),
                    px.data() + size_t(y) * c.at.width(), size_t(c.at.width()) * sizeof(QRgb)) == 0;
  if (same)
    ++c.trust->same;
  else
    c.trust->differs = true;
}

}  // namespace tarnwick::terminal_view
