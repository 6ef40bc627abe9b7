#include "terminal/content/terminal/qt_canvas.hpp"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <map>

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
  painter_.fillRect(rect, to_qcolor(color));
}

void QtCanvas::glyphs(std::string_view, const std::vector<PlacedGlyph>& glyphs,
                      theme::Color color, float size) {
  painter_.setPen(to_qcolor(color));
  for (size_t i = 0; i < glyphs.size();) {
    size_t e = i;
    QVector<quint32> ids;
    QVector<QPointF> pos;
    while (e < glyphs.size() && glyphs[e].face == glyphs[i].face) {
      ids.push_back(glyphs[e].id);
      pos.push_back(QPointF(glyphs[e].x, glyphs[e].y));
      ++e;
    }
    const QRawFont& raw = raw_font(ts_, glyphs[i].face, size);
    if (raw.isValid()) {
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(ids);
      run.setPositions(pos);
      painter_.drawGlyphRun(QPointF(0, 0), run);
    }
    i = e;
  }
}

}  // namespace tarnwick::terminal_view
