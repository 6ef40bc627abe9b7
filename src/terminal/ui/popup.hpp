#pragma once

// Menus, select lists and tooltips are raised children of the top-level window rather than
// separate windows: they look and behave the same under offscreen, X11 and Wayland. These are
// the pieces they share: placement inside the window, their shadow and the watch for presses
// outside.

#include <functional>
#include <optional>
#include <utility>

#include <QObject>
#include <QPoint>

class QWidget;
class QMouseEvent;

namespace tarnwick::ui::popup {

// Moves `popup` (already a child of its window and sized) to `wanted` in window coordinates,
// pulled back so that it stays 8 px inside the window on every side where it fits.
void place(QWidget* popup, QPoint wanted);
// The position `place` would choose, for a popup of `size` in a window of `window`.
QPoint clamp_into(QPoint wanted, QSize size, QSize window);
// The soft shadow every popup casts, a little darker on a dark theme.
void cast_shadow(QWidget* popup, bool light_theme);

// Sees every mouse press of the application before its target does. `on_outside` runs for a
// press outside `area`; returning true swallows the press.
class OutsidePress : public QObject {
 public:
  using Handler = std::function<bool(QMouseEvent*, QWidget* target)>;
  OutsidePress(QWidget* area, Handler on_outside);
  ~OutsidePress() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* area_;
  Handler on_outside_;
  // A press that bubbles to the parents passes the filter again; it is handled once.
  std::optional<std::pair<quint64, QPoint>> seen_;
};

// Keeps a raised child in step with its parent (the window it covers or sits in): `on_resize`
// runs on every resize of the parent, and with `stay_on_top` the child is raised again whenever
// the parent gets another child, so widgets added later never cover it. Owned by the child.
class FollowParent : public QObject {
 public:
  FollowParent(QWidget* child, std::function<void()> on_resize, bool stay_on_top);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* child_;
  std::function<void()> on_resize_;
  bool stay_on_top_;
};

}  // namespace tarnwick::ui::popup
