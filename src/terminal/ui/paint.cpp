#include "terminal/ui/paint.hpp"

#include <algorithm>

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

void paint_frame(QPainter& p, const QRectF& r, const Frame& frame) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal rr = std::min<qreal>(frame.radius, std::min(r.width(), r.height()) / 2);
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

}  // namespace tarnwick::ui
