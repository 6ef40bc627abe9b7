/*
 * Carries the current look over to Qt and paints the window backdrop around web pages. A palette
 * is first reduced to a ComponentTheme, from which qt_palette and style_sheet take most of their
 * colours; sync_component_theme applies both to the application along with the font size. It reads
 * the installed look, so it has to run after install for a change to show. The painting functions
 * share subtract, which cuts the page rectangles out of the area.
 */
#include "terminal/ui/look_qt.hpp"

#include <QApplication>
#include <QPainter>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::look {
namespace {

// A colour as style sheet text, with the alpha byte turned into a fraction of three decimals:
// white at alpha 128 becomes "rgba(255,255,255,0.502)".
QString css(theme::Color c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(c.r())
      .arg(c.g())
      .arg(c.b())
      .arg(QString::number(c.a() / 255.0, 'f', 3));
}

}  // namespace

// A plain colour counts at once, but a picture only when the look carries a backdrop whose image
// has pixels. Until then, and with no background, the answer is false.
bool layer_under_panes(const Look& look) {
  using config::settings::BackgroundKind;
  if (look.background.kind == BackgroundKind::Color) return true;
  return look.background.kind == BackgroundKind::Image && look.backdrop &&
         !look.backdrop->image.isNull();
}

QPalette qt_palette(const theme::UiPalette& p) {
  const ComponentTheme t = component_theme(p);
  QPalette q;
  // All three groups are filled so that an inactive window looks like an active one; only the
  // disabled group differs, with muted text.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    q.setColor(group, QPalette::Window, qcolor(p.window));
    q.setColor(group, QPalette::WindowText, qcolor(off ? t.muted : t.foreground));
    q.setColor(group, QPalette::Base, qcolor(t.background));
    q.setColor(group, QPalette::AlternateBase, qcolor(p.hover));
    q.setColor(group, QPalette::Text, qcolor(off ? t.muted : t.foreground));
    q.setColor(group, QPalette::PlaceholderText, qcolor(t.muted));
    q.setColor(group, QPalette::Button, qcolor(p.surface));
    q.setColor(group, QPalette::ButtonText, qcolor(off ? t.muted : t.foreground));
    q.setColor(group, QPalette::Highlight, qcolor(t.selection));
    // The selection is a tint: the text over it keeps its colour.
    q.setColor(group, QPalette::HighlightedText, qcolor(t.foreground));
    q.setColor(group, QPalette::ToolTipBase, qcolor(p.surface));
    q.setColor(group, QPalette::ToolTipText, qcolor(t.foreground));
    q.setColor(group, QPalette::Link, qcolor(p.accent));
    q.setColor(group, QPalette::Mid, qcolor(t.border));
    q.setColor(group, QPalette::Dark, qcolor(p.border));
    q.setColor(group, QPalette::Light, qcolor(p.hover));
  }
  return q;
}

// The eight colours are filled in by position, all in one call, so their order must match %1 to
// %8. A number may be used repeatedly: %2 colours text, selected text and the slider.
QString style_sheet(const theme::UiPalette& p) {
  const ComponentTheme t = component_theme(p);
  return QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox {"
             " background: %1; color: %2; border: 1px solid %3; border-radius: 6px;"
             " selection-background-color: %4; selection-color: %2; }"
             "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus {"
             " border-color: %5; }"
             "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
             "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }"
             "QScrollBar::handle { background: %6; border-radius: 4px; min-height: 24px;"
             " min-width: 24px; margin: 2px; }"
             "QScrollBar::handle:hover { background: %7; }"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
             "QSlider::groove:horizontal { height: 4px; background: %8; border-radius: 2px; }"
             "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
             "QSlider::handle:horizontal { background: %2; width: 14px; height: 14px;"
             " margin: -5px 0; border-radius: 7px; }")
      .arg(css(t.background), css(t.foreground), css(t.input_border), css(t.selection),
           css(t.focus_ring), css(p.active), css(p.border_strong), css(p.hover));
}

void sync_component_theme(QApplication& app) {
  const theme::UiPalette& p = *current().palette;
  // Each change polishes every widget of the program again: only what differs is set, so
  // applying settings that leave the colours alone costs nothing here.
  const QPalette palette = qt_palette(p);
  if (palette != app.palette()) app.setPalette(palette);
  QFont f = app.font();
  const int px = static_cast<int>(component_theme(p).font_px);
  // pixelSize() is -1 for a font sized in points, so such a font is changed as well. Working on a
  // copy keeps its family and other traits.
  if (f.pixelSize() != px) {
    f.setPixelSize(px);
    app.setFont(f);
  }
  const QString sheet = style_sheet(p);
  if (sheet != app.styleSheet()) app.setStyleSheet(sheet);
}

// Cuts one hole after another out of the pieces left so far, so holes may overlap or reach past
// the bounds. A hole over everything leaves an empty list. For bounds of 100 x 100 at the origin
// and a 40 x 50 hole at (20, 30), the pieces are 100 x 30 above, 100 x 20 below, 20 x 50 left and
// 40 x 50 right.
std::vector<QRect> subtract(const QRect& bounds, const std::vector<QRect>& holes) {
  std::vector<QRect> out{bounds};
  for (const QRect& hole : holes) {
    std::vector<QRect> next;
    for (const QRect& r : out) {
      const QRect cut = r.intersected(hole);
      if (cut.isEmpty()) {
        next.push_back(r);
        continue;
      }
      // Up to four pieces: above, below, left and right of the cut.
      if (cut.top() > r.top()) next.emplace_back(r.left(), r.top(), r.width(), cut.top() - r.top());
      // QRect's right() and bottom() are the last pixel inside, hence the + 1 to start just past
      // the cut.
      if (cut.bottom() < r.bottom())
        next.emplace_back(r.left(), cut.bottom() + 1, r.width(), r.bottom() - cut.bottom());
      // The side pieces are only as tall as the cut; the corners already belong to the pieces
      // above and below.
      if (cut.left() > r.left())
        next.emplace_back(r.left(), cut.top(), cut.left() - r.left(), cut.height());
      if (cut.right() < r.right())
        next.emplace_back(cut.right() + 1, cut.top(), r.right() - cut.right(), cut.height());
    }
    out = std::move(next);
  }
  return out;
}

void fill_around_pages(QPainter& p, const QRect& bounds, theme::Color color,
                       const std::vector<QRect>& holes) {
  // Since the pieces never overlap, a translucent colour is laid down once per pixel and shows no
  // darker seams.
  for (const QRect& r : subtract(bounds, holes)) p.fillRect(r, qcolor(color));
}

void image_around_pages(QPainter& p, const QRect& bounds, const QImage& image, QPoint offset,
                        QSize size, const std::vector<QRect>& holes) {
  const QRect placed(bounds.topLeft() + offset, size);
  for (const QRect& r : subtract(bounds, holes)) {
    // The whole picture is drawn at the same place for each piece and clipped to it, so the parts
    // line up across the holes. setClipRect replaces the painter's clip; save and restore bring
    // the caller's back.
    p.save();
    p.setClipRect(r);
    p.drawImage(placed, image);
    p.restore();
  }
}

}  // namespace tarnwick::ui::look
