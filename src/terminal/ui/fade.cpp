/*
 * Paints a rounded background that moves between a rest and a hover colour, and turns a left press
 * and release into clicked. Hover changes, new colours and timer ticks all go through step, which
 * asks the transition for the current colour, keeps the timer going only while a fade runs and
 * requests a repaint. The painted colour is shown_, and subclass content goes on top of it.
 */
#include "terminal/ui/fade.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::motion {

Fade::Fade(std::optional<Color> rest, Color hover, float radius, QWidget* parent)
    : QWidget(parent), rest_(rest), hover_(hover), radius_(radius) {
  setAttribute(Qt::WA_Hover);
  shown_ = transition_.update(target(), now_ms());
  tick_.setInterval(16);
  connect(&tick_, &QTimer::timeout, this, &Fade::step);
}

void Fade::set_colors(std::optional<Color> rest, Color hover) {
  // Holders pass their colours again at every refresh: the same ones, with no fade under way,
  // ask for no paint.
  if (rest == rest_ && hover == hover_ && shown_ == target() && !tick_.isActive()) return;
  rest_ = rest;
  hover_ = hover;
  step();
}

void Fade::set_clickable(bool on) {
  clickable_ = on;
  setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

Color Fade::target() const {
  if (hovered_) return hover_;
  // Keeps the hover colour's own red, green and blue, so rest and hover differ in alpha alone.
  return rest_ ? *rest_ : Color::with_alpha(hover_, 0.0f);
}

void Fade::step() {
  const double now = now_ms();
  shown_ = transition_.update(target(), now);
  if (transition_.running(now)) {
    if (!tick_.isActive()) tick_.start();
  } else {
    tick_.stop();
  }
  update();
}

void Fade::set_hovered(bool on) {
  if (on == hovered_) return;
  hovered_ = on;
  step();
}

void Fade::enterEvent(QEnterEvent*) { set_hovered(true); }
void Fade::leaveEvent(QEvent*) {
  set_hovered(false);
  pressed_ = false;
}

void Fade::mousePressEvent(QMouseEvent* e) {
  if (clickable_ && e->button() == Qt::LeftButton) {
    pressed_ = true;
    // Accepting the press makes this widget receive the release that follows.
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void Fade::mouseReleaseEvent(QMouseEvent* e) {
  const bool click =
      pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  // Cleared before the signal goes out, so a slot run by clicked finds no press pending.
  pressed_ = false;
  if (click) {
    e->accept();
    emit clicked();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void Fade::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (shown_.a() > 0) paint_rounded(p, rect(), radius_, shown_);
  paint_content(p);
}

}  // namespace tarnwick::ui::motion
