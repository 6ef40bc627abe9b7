/*
 * Places popups inside their window, gives them a shadow and watches for events that should move
 * or close them. The two watchers are event filters owned by the widget they serve: FollowParent
 * listens to that widget's parent, OutsidePress to the whole application. Both leave the reaction
 * to a callback, apart from the raise that keeps a child on top.
 */
#include "terminal/ui/popup.hpp"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::popup {

QPoint clamp_into(QPoint wanted, QSize size, QSize window) {
  auto axis = [](int want, int extent, int room) {
    // The furthest start that still fits: a popup 100 wide in a window 400 wide may start at 300
    // less the margin. std::clamp needs its low bound no higher than its high one, so the case
    // below is split off.
    const int hi = room - kWindowMargin - extent;
    // Too big to keep the margin on both sides: keep the leading margin.
    return hi < kWindowMargin ? kWindowMargin : std::clamp(want, kWindowMargin, hi);
  };
  return {axis(wanted.x(), size.width(), window.width()),
          axis(wanted.y(), size.height(), window.height())};
}

void cast_shadow(QWidget* popup, bool light_theme) {
  auto* shadow = new QGraphicsDropShadowEffect(popup);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 8);
  shadow->setColor(QColor(0, 0, 0, light_theme ? 40 : 110));
  popup->setGraphicsEffect(shadow);
}

void place(QWidget* popup, QPoint wanted) {
  QWidget* window = popup->parentWidget();
  if (!window) return;
  // Uses the popup's current size, so size it before placing it.
  popup->move(clamp_into(wanted, popup->size(), window->size()));
}

FollowParent::FollowParent(QWidget* child, std::function<void()> on_resize, bool stay_on_top)
    : QObject(child), child_(child), on_resize_(std::move(on_resize)), stay_on_top_(stay_on_top) {
  // The filter goes on the parent the child has now; a later change of parent is not followed.
  if (auto* parent = child->parentWidget()) parent->installEventFilter(this);
}

bool FollowParent::eventFilter(QObject* watched, QEvent* e) {
  if (watched == child_->parentWidget()) {
    if (e->type() == QEvent::Resize && on_resize_) on_resize_();
    if (e->type() == QEvent::ChildAdded && stay_on_top_) child_->raise();
  }
  return false;
}

OutsidePress::OutsidePress(QWidget* area, Handler on_outside)
    : QObject(area), area_(area), on_outside_(std::move(on_outside)) {
  qApp->installEventFilter(this);
}

OutsidePress::~OutsidePress() {
  if (qApp) qApp->removeEventFilter(this);
}

bool OutsidePress::eventFilter(QObject* watched, QEvent* e) {
  // Qt sends the second press of a double click as MouseButtonDblClick, so both types count as
  // presses.
  if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
    return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // One press reaches the filter once per widget it bubbles through; only the first, aimed at
  // a widget, counts.
  if (!target || !area_->isVisible()) return false;
  if (target == area_ || area_->isAncestorOf(target)) return false;
  auto* me = static_cast<QMouseEvent*>(e);
  const auto stamp = std::make_pair(me->timestamp(), me->globalPosition().toPoint());
  if (seen_ && *seen_ == stamp) return false;
  seen_ = stamp;
  if (target->window() == area_->window()) {
    const QPoint at = area_->mapFromGlobal(me->globalPosition().toPoint());
    // A widget lying over the area without being its descendant can receive the press; inside the
    // area's rectangle that is not outside.
    if (area_->rect().contains(at)) return false;
  }
  // Returning true from the handler swallows the press, so the widget under it never gets it.
  return on_outside_(me, target);
}

}  // namespace tarnwick::ui::popup
