/*
 * Paints an icon by name, trying the icon pack first and falling back to line figures built here.
 * The figures share one pen and a 16 by 16 grid that is scaled to the wanted size and centred in
 * the box. A name known to neither gets a rounded box.
 */
#include "terminal/workspace/glyphs.hpp"

#include <QPainterPath>

#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::workspace::glyphs {

void paint(QPainter& p, const QRectF& box, std::string_view name, theme::Color color, float size) {
  auto path = ui::controls::icon_path(name);
  if (ui::controls::has_icon(path)) {
    ui::controls::paint_icon(p, box, path, color, size);
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The line grows with the icon but is never thinner than 1.2: size 22 gives 2, size 11 would
  // give 1 and gets 1.2.
  QPen pen(ui::qcolor(color), std::max(1.2, size / 11.0));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPointF c = box.center();
  const double h = size / 2.0, k = size / 16.0;
  const QRectF r(c.x() - h, c.y() - h, size, size);
  // Turns grid units into painter coordinates. At size 32 a unit is 2 px, so (8, 3) lies 16 px
  // right of and 6 px below the figure's corner.
  auto at = [&](double x, double y) { return QPointF(r.x() + x * k, r.y() + y * k); };
  if (name == "plus") {
    p.drawLine(at(8, 3), at(8, 13));
    p.drawLine(at(3, 8), at(13, 8));
  } else if (name == "min" || name == "separator") {
    p.drawLine(at(3, 8), at(13, 8));
  } else if (name == "bolt") {
    QPainterPath b(at(9, 1.5));
    b.lineTo(at(3.5, 9));
    b.lineTo(at(8, 9));
    b.lineTo(at(7, 14.5));
    b.lineTo(at(12.5, 7));
    b.lineTo(at(8, 7));
    b.closeSubpath();
    p.drawPath(b);
  } else if (name == "globe") {
    p.drawEllipse(QRectF(at(2, 2), at(14, 14)));
    p.drawEllipse(QRectF(at(5.5, 2), at(10.5, 14)));
    p.drawLine(at(2, 8), at(14, 8));
  } else if (name == "activity") {
    QPainterPath a(at(1.5, 8));
    a.lineTo(at(4.5, 8));
    a.lineTo(at(6.5, 3));
    a.lineTo(at(9.5, 13));
    a.lineTo(at(11.5, 8));
    a.lineTo(at(14.5, 8));
    p.drawPath(a);
  } else if (name == "tunnel") {
    QPainterPath t(at(2, 14));
    t.lineTo(at(2, 8));
    // Qt counts positive angles counter-clockwise, so -180 from the left point runs over the top
    // to (14, 8).
    t.arcTo(QRectF(at(2, 2), at(14, 14)), 180, -180);
    t.lineTo(at(14, 14));
    p.drawPath(t);
    p.drawLine(at(5.5, 14), at(5.5, 9));
    p.drawLine(at(10.5, 14), at(10.5, 9));
  } else if (name == "sparkle") {
    QPainterPath s(at(8, 1.5));
    // The control points lie close to the centre and pull each side inwards, which makes the four
    // tips.
    s.quadTo(at(8.5, 7.5), at(14.5, 8));
    s.quadTo(at(8.5, 8.5), at(8, 14.5));
    s.quadTo(at(7.5, 8.5), at(1.5, 8));
    s.quadTo(at(7.5, 7.5), at(8, 1.5));
    p.drawPath(s);
  } else if (name == "image") {
    p.drawRoundedRect(QRectF(at(2, 3), at(14, 13)), 1.5 * k, 1.5 * k);
    p.drawLine(at(4, 11), at(7, 8));
    p.drawLine(at(7, 8), at(12, 11));
  } else {
    // "box" and any name we have no figure for.
    p.drawRoundedRect(QRectF(at(2.5, 2.5), at(13.5, 13.5)), 2 * k, 2 * k);
  }
  p.restore();
}

}  // namespace tarnwick::workspace::glyphs
