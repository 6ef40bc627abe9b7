/*
 * Keeps one single-shot timer per `Timer` value and reports each expiry through `fire`, driven
 * either by Qt's event loop or by `ManualClock::step` walking a simulated time.
 */
#include "terminal/content/terminal/frame_clock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarnwick::terminal_view {

WallClock::WallClock() {
  since_.start();
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    timers_[i].setSingleShot(true);
    QObject::connect(&timers_[i], &QTimer::timeout, [this, i] {
      if (fire) fire(static_cast<Timer>(i));
    });
  }
}

GlideTime WallClock::now() const { return GlideTime(double(since_.nsecsElapsed()) / 1e9); }

void WallClock::start(Timer timer, GlideTime delay) {
  // Rounded up so that a timer is not asked to fire early: 16.2 ms becomes 17, and a negative
  // delay becomes 0.
  const double ms = std::max(0.0, std::ceil(delay.count() * 1000.0));
  timers_[static_cast<std::size_t>(timer)].start(static_cast<int>(ms));
}

void WallClock::stop(Timer timer) { timers_[static_cast<std::size_t>(timer)].stop(); }

bool WallClock::active(Timer timer) const {
  return timers_[static_cast<std::size_t>(timer)].isActive();
}

void ManualClock::start(Timer timer, GlideTime delay) {
  due_[index(timer)] = now_ + std::max(delay, GlideTime(0));
}

void ManualClock::step(GlideTime by) {
  const GlideTime end = now_ + by;
  for (;;) {
    std::optional<std::size_t> next;
    for (std::size_t i = 0; i < due_.size(); ++i) {
      if (due_[i] && *due_[i] <= end && (!next || *due_[i] < *due_[*next])) next = i;
    }
    if (!next) break;
    now_ = std::max(now_, *due_[*next]);
    // Cleared before `fire`, so a handler that starts the same timer again does not have its new
    // due time wiped.
    due_[*next].reset();
    if (fire) fire(static_cast<Timer>(*next));
  }
  now_ = end;
}

}  // namespace tarnwick::terminal_view
