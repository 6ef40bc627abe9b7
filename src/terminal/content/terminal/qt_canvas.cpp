#include "terminal/content/terminal/qt_canvas.hpp"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "terminal/content/terminal/glyph_blit.hpp"

namespace tarnwick::terminal_view {

namespace {

// QRawFont loads the first face of a file; a face further inside a collection is taken from
// Qt's own matching, which draws from the same file when the names agree.
const QRawFont& raw_font(fonts::TextSystem& ts, fonts::FaceId face, float size) {
  static std::map<std::pair<fonts::FaceId, int>, QRawFont> cache;
  int key_size = static_cast<int>(size * 64);
  auto key = std::make_pair(face, key_size);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QRawFont raw;
  if (auto file = ts.file_of(face)) {
    if (file->index == 0) {
      raw = QRawFont(QString::fromStdString(file->path), size, QFont::PreferNoHinting);
    } else {
      QFont f(QString::fromStdString(file->family));
      f.setPixelSize(std::max(1, static_cast<int>(size)));
      raw = QRawFont::fromFont(f);
      raw.setPixelSize(size);
    }
  }
  return cache.emplace(key, std::move(raw)).first->second;
}

// A colour glyph's picture at one drawing size: scaled once, smoothly, to fit the em square of
// that size (so it stays on its two cells and inside its line), kept for later frames.
struct EmojiPicture {
  QImage image;
  float dx = 0, dy = 0;  // from the pen on the baseline to the image's top-left corner
};

const EmojiPicture& emoji_picture(fonts::TextSystem& ts, fonts::FaceId face, uint32_t glyph,
                                  float size, qreal dpr) {
  using Key = std::tuple<fonts::FaceId, uint32_t, int, int>;
  static std::map<Key, EmojiPicture> cache;
  // A screenful of distinct emoji at a few zoom steps fits many times over.
  if (cache.size() > 4096) cache.clear();
  const Key key{face, glyph, static_cast<int>(size * 64), static_cast<int>(dpr * 64)};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  EmojiPicture pic;
  if (auto bm = ts.color_bitmap(face, glyph)) {
    const float s = size / static_cast<float>(std::max(bm->width, bm->height));
    QImage src(reinterpret_cast<const uchar*>(bm->pixels.data()), bm->width, bm->height,
               bm->width * 4, QImage::Format_ARGB32_Premultiplied);
    const int w = std::max(1, static_cast<int>(std::lround(bm->width * s * dpr)));
    const int h = std::max(1, static_cast<int>(std::lround(bm->height * s * dpr)));
    pic.image = src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pic.image.setDevicePixelRatio(dpr);
    pic.dx = bm->left * s;
    pic.dy = -bm->top * s;
  }
  return cache.emplace(key, std::move(pic)).first->second;
}

}  // namespace

QColor to_qcolor(theme::Color c) { return QColor(c.r(), c.g(), c.b(), c.a()); }

void QtCanvas::quad(const Rect& r, theme::Color color, float border) {
  QRectF rect(r.x, r.y, r.w, r.h);
  if (border > 0) {
    QPen pen(to_qcolor(color));
    pen.setWidthF(border);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    return;
  }
  // Fills land on whole pixels where the painter snapped them; a blended edge would show as a
  // seam between cells that are meant to tile.
  const bool smooth = painter_.testRenderHint(QPainter::Antialiasing);
  if (smooth) painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.fillRect(rect, to_qcolor(color));
  if (smooth) painter_.setRenderHint(QPainter::Antialiasing, true);
}

float QtCanvas::pixel_ratio() const {
  return painter_.device() ? static_cast<float>(painter_.device()->devicePixelRatioF()) : 1.0f;
}

void QtCanvas::glyphs(std::string_view, const std::vector<PlacedGlyph>& glyphs, theme::Color color,
                      float size) {
  painter_.setPen(to_qcolor(color));
  const qreal dpr = painter_.device() ? painter_.device()->devicePixelRatioF() : 1.0;
  for (size_t i = 0; i < glyphs.size();) {
    // Colour glyphs are pictures: they never go through a glyph run, which draws outlines in
    // the pen's colour.
    if (glyphs[i].emoji) {
      const auto& pic = emoji_picture(ts_, glyphs[i].face, glyphs[i].id, size, dpr);
      if (!pic.image.isNull())
        painter_.drawImage(QPointF(glyphs[i].x + pic.dx, glyphs[i].y + pic.dy), pic.image);
      ++i;
      continue;
    }
    size_t e = i;
    while (e < glyphs.size() && glyphs[e].face == glyphs[i].face && !glyphs[e].emoji) ++e;
    const QRawFont& raw = raw_font(ts_, glyphs[i].face, size);
    if (raw.isValid()) {
      if (!blit_) blit_.emplace(painter_);
      const QColor pen = to_qcolor(color);
      QVector<quint32> ids;
      QVector<QPointF> pos;
      // Glyphs go in order: those Qt draws are drawn before one is copied where their ink may be.
      auto draw_held = [&] {
        if (ids.empty()) return;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(ids);
        run.setPositions(pos);
        painter_.drawGlyphRun(QPointF(0, 0), run);
        ids.clear();
        pos.clear();
        blit_->held_drawn();
      };
      const bool copies = blit_->ready(pen);
      for (size_t k = i; k < e; ++k) {
        const QPointF at(glyphs[k].x, glyphs[k].y);
        if (copies) {
          if (blit_->draw(raw, glyphs[k].face, glyphs[k].id, size, at, pen)) continue;
          if (blit_->draw_held_first()) {
            draw_held();
            if (blit_->draw(raw, glyphs[k].face, glyphs[k].id, size, at, pen)) continue;
          }
          blit_->hold(at, size);
        }
        ids.push_back(glyphs[k].id);
        pos.push_back(at);
        if (blit_->check_next()) {
          draw_held();
          blit_->check();
        }
      }
      draw_held();
    }
    i = e;
  }
}

}  // namespace tarnwick::terminal_view
