#pragma once
// The terminal view's sense of time: what its frame pacing, cursor blink and gliding cursor
// read, and the timers that wake them. A view runs on the wall clock and Qt's timers; tests step
// a manual clock instead of waiting for time to pass.

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "terminal/content/terminal/glide.hpp"

namespace tarnwick::terminal_view {

class FrameClock {
 public:
  enum class Timer : std::uint8_t { Frame, Blink, Glide };

  virtual ~FrameClock() = default;
  // Time since the clock was made.
  virtual GlideTime now() const = 0;
  // `fire` is called once for `timer` after `delay`; starting it again moves it.
  virtual void start(Timer timer, GlideTime delay) = 0;
  virtual void stop(Timer timer) = 0;
  virtual bool active(Timer timer) const = 0;

  std::function<void(Timer)> fire;
};

class WallClock final : public FrameClock {
 public:
  WallClock();
  GlideTime now() const override;
  void start(Timer timer, GlideTime delay) override;
  void stop(Timer timer) override;
  bool active(Timer timer) const override;

 private:
  QElapsedTimer since_;
  std::array<QTimer, 3> timers_;
};

class ManualClock final : public FrameClock {
 public:
  explicit ManualClock(GlideTime start = GlideTime(0)) : now_(start) {}
  GlideTime now() const override { return now_; }
  void start(Timer timer, GlideTime delay) override;
  void stop(Timer timer) override { due_[index(timer)].reset(); }
  bool active(Timer timer) const override { return due_[index(timer)].has_value(); }
  // Moves time on by `by`, firing every timer that falls due on the way, earliest first (a timer
  // a handler starts again fires again when it falls due within the step).
  void step(GlideTime by);

 private:
  static std::size_t index(Timer t) { return static_cast<std::size_t>(t); }
  GlideTime now_;
  std::array<std::optional<GlideTime>, 3> due_;
};

}  // namespace tarnwick::terminal_view
