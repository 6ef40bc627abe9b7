#pragma once

// Small drawing helpers shared by the UI kit's widgets: colour and font conversion and the
// framed, rounded box every control is made of.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui {

inline QColor qcolor(Color c) { return QColor(c.r(), c.g(), c.b(), c.a()); }

// The interface face at a pixel size; `mono` picks the monospace face.
QFont ui_font(float px, int weight = 400, bool mono = false);
inline QFont text_font(TextKind kind, int weight = 400) {
  const TextStyle s = text_style(kind);
  return ui_font(s.font_px, weight, s.mono);
}

// Fill and a 1-px border drawn inside `r`, with the corner radius clamped to the box.
void paint_frame(QPainter& p, const QRectF& r, const Frame& frame);
// The same, drawn as a path every time (what paint_frame lays from pieces where it can).
void paint_frame_drawn(QPainter& p, const QRectF& r, const Frame& frame);
// A dialog's card: its fill takes the place of what the window holds beneath it, alpha and all,
// so a translucent card lets through the desktop behind a see-through window and never the
// window's own content (a terminal's text, unblurred); the border then blends as usual.
void paint_card(QPainter& p, const QRectF& r, const Frame& frame);
void paint_rounded(QPainter& p, const QRectF& r, float radius, Color fill);

// Qt's raster engine hands a fill or blend of 96 rows or more to the global thread pool and
// waits for it. While other threads keep the cores busy (a key derivation does, for a tenth of a
// second at a time), or where waking an idle core is slow (virtual machines), a paint then waits
// milliseconds for those threads. Drawn in bands of fewer rows, each piece is done by the painting
// thread itself. For large fills and blends on whole pixels.
void fill_in_bands(QPainter& p, const QRect& r, const QColor& color);
void draw_in_bands(QPainter& p, QPoint at, const QImage& image);
// The part of `image` from device pixel `from` that fills `target` at the image's own pixel
// ratio, unscaled.
void draw_in_bands(QPainter& p, const QRect& target, const QImage& image, QPoint from);

}  // namespace tarnwick::ui
