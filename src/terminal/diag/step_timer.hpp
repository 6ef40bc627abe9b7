#pragma once

// How long the UI thread really worked on one delivered event. A handler that runs an event loop
// of its own (a drag, a native dialog) returns only when that loop ends, seconds later: the time
// spent waiting in that loop, and the events it delivered, are not the handler's work. Those
// events are steps of their own, and the waiting is idle time.

#include <optional>
#include <vector>

#include "terminal/diag/perf.hpp"

namespace tarnwick::diag::perf {

class StepTimer {
 public:
  // An event is about to be delivered at event loop level `loop` (1 for the program's own loop).
  // True when it is a step of its own: the first at this level, not one a handler sends.
  bool begin(int loop, Clock::time_point now);
  // The step begun last ended; returns the time it worked, without what nested loops took.
  Clock::duration end(Clock::time_point now);
  // The event loop of the innermost running step is about to wait, and has woken again.
  void blocked(Clock::time_point now);
  void awake(Clock::time_point now);
  bool inside() const { return !steps_.empty(); }

 private:
  struct Open {
    int loop;
    Clock::time_point start;
    Clock::duration elsewhere{};  // in nested loops: their steps and their waiting
  };
  std::vector<Open> steps_;
  std::optional<Clock::time_point> blocked_at_;
};

}  // namespace tarnwick::diag::perf
