#pragma once

// The entry animation: content fades in while it rises 6 px into its place, once, when it
// first shows. Skipped when the desktop asks for less motion.

#include <QGraphicsEffect>

class QWidget;

namespace tarnwick::ui::motion {

// Fades what it is set on like Qt's opacity effect, but blends the picture in bands of rows:
// Qt's raster engine hands a blend of 96 rows or more to its thread pool and waits, and on every
// frame of an entry while a key derivation keeps the cores busy that wait was the frame's longest
// part. A band of the picture needs only its own source pixels, so the result is the same. The
// picture is drawn into memory kept from the last frame: a fresh one each frame cost a page fault
// per 4 KiB on first touch, more than the drawing itself on some virtual machines.
class Fading : public QGraphicsEffect {
 public:
  // `target` is the widget the effect is set on (and its parent).
  explicit Fading(QWidget* target);
  void set_opacity(double o);
  double opacity() const { return opacity_; }

 protected:
  void draw(QPainter* painter) override;

 private:
  QWidget* target_;
  double opacity_ = 1;
};

// Wraps `element` in a container that plays the entry once; with reduced motion the element
// itself comes back, unwrapped.
QWidget* appear(QWidget* element);
// A dialog card in its column wrapper, made as a child of `parent`; the wrapper is there with
// reduced motion too.
QWidget* appear_dialog(QWidget* card, QWidget* parent = nullptr);
// Plays the entry on `container` (its top margin and opacity).
void appear_in(QWidget* container);
// Ends an entry still playing on `container` at once, as it looks when done.
void settle(QWidget* container);

}  // namespace tarnwick::ui::motion
