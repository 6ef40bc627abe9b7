/*
 * Keeps a stack of running steps at rising loop levels, and charges nested steps and waits to the
 * step around them.
 */
#include "terminal/diag/step_timer.hpp"

namespace tarnwick::diag::perf {

bool StepTimer::begin(int loop, Clock::time_point now) {
  if (!steps_.empty() && loop <= steps_.back().loop) return false;
  // Closes an open wait before the push, so it is charged to the enclosing step, not the new one.
  awake(now);
  steps_.push_back({loop, now, {}});
  return true;
}

Clock::duration StepTimer::end(Clock::time_point now) {
  if (steps_.empty()) return {};
  const Open done = steps_.back();
  steps_.pop_back();
  const Clock::duration wall = now - done.start;
  if (!steps_.empty()) steps_.back().elsewhere += wall;
  // 500 ms of wall time with 420 ms elsewhere leaves 80 ms of work.
  return wall > done.elsewhere ? wall - done.elsewhere : Clock::duration{};
}

void StepTimer::blocked(Clock::time_point now) {
  if (!steps_.empty()) blocked_at_ = now;
}

void StepTimer::awake(Clock::time_point now) {
  if (!blocked_at_) return;
  if (!steps_.empty()) steps_.back().elsewhere += now - *blocked_at_;
  blocked_at_.reset();
}

}  // namespace tarnwick::diag::perf
