#pragma once

// Start-up and frame timings of the first window: the window line, the first frame on screen,
// stalls of the UI thread with the steps behind them, and frame statistics every 10 s while
// debug logging is on. The measurements come from the program's own journal of UI-thread steps
// (fed by the application object, see timed_app.hpp).

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/app/win.hpp"

class QWidget;

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::diag::perf {

using Clock = std::chrono::steady_clock;

struct Step {
  enum class Kind : std::uint8_t { Task, Action, Input, Draw, Present };
  Kind kind = Kind::Task;
  std::string detail;  // the task's origin, the action's name or the kind of input
  double ms = 0;
};
// (milliseconds, label): "task …", "action …", "input …", "draw", "present".
std::pair<double, std::string> describe(const Step& step);

enum class Trigger : std::uint8_t { Threshold, Budget };
enum class Sealed : std::uint8_t { Present, Idle, PowerTransition };

struct Stall {
  double stall_ms = 0;   // the longest single step
  double active_ms = 0;  // the length of the interval
  double busy = 0;       // 0 to 1, in thousandths
  Trigger trigger = Trigger::Threshold;
  Sealed sealed = Sealed::Idle;
  bool startup = false;  // before the first frame (or began before it)
  std::optional<double> dirty_present_ms;
  std::vector<Step> steps;  // at most 4, in the order they happened
};
// "hang: {} ms stall, {} ms active, busy {}% ({}, sealed by {}){}: {}"
std::string hang_line(const Stall& stall);
// Logs the line: at Info with "startup " before it for the start-up phase, else at Warn.
void report_hang(const Stall& stall);

// A cumulative histogram of durations in nanoseconds, in buckets 1 % wide. Each bucket keeps the
// sum of its values too, so a reading is the mean of its bucket: exact when its values agree.
class Histogram {
 public:
  void record(std::int64_t ns);
  std::uint64_t count() const { return count_; }
  // This histogram less an earlier reading of itself.
  Histogram since(const Histogram& earlier) const;
  // The mean of the bucket that holds the q-quantile, in nanoseconds.
  double quantile(double q) const;
  double max() const;
  // "-" when empty, else "p50 {} p95 {} max {} ms" with one decimal.
  std::string text() const;

 private:
  static constexpr std::size_t kBuckets = 2400;
  double bucket_value(std::size_t b) const;
  std::vector<std::uint32_t> buckets_;
  std::vector<std::uint64_t> sums_;
  std::uint64_t count_ = 0;
};

struct Snapshot {
  Histogram draw, dirty_present, input_present, animation;
};
// "frames (last 10 s): {} drawn; draw {}; dirty→present {}; input→present {} (n={}); animation
// interval {}", covering the time since `previous` when there is one.
std::string frames_line(const Snapshot& now, const Snapshot* previous);

// The journal of UI-thread steps and the stall detector over it.
class Journal {
 public:
  static constexpr double kStepMs = 100;    // one step this long makes a stall
  static constexpr double kBudgetMs = 250;  // busy time within one interval that makes a stall

  // One outermost step of the UI thread; `window` is the top-level widget it concerned, if any.
  void step(Step::Kind kind, std::string detail, Clock::time_point start, Clock::time_point end,
            const QWidget* window = nullptr);
  // A window's frame reached the screen; seals the interval.
  void presented(const QWidget* window, Clock::time_point at);
  // The event loop is about to wait; seals the interval.
  void idle(Clock::time_point at);

  std::optional<Clock::time_point> first_frame() const { return first_frame_; }
  // The stalls completed since the last poll.
  std::vector<Stall> poll();
  // The frame statistics of one window since it was first seen; none for an unknown window.
  std::optional<Snapshot> snapshot(const QWidget* window) const;
  void forget(const QWidget* window);

 private:
  struct Kept {
    Step step;
    std::uint64_t seq;
  };
  struct Frames {
    const QWidget* window;
    Snapshot stats;
    std::optional<Clock::time_point> last_present;
  };
  void seal(Sealed how, Clock::time_point at, std::optional<double> dirty_present_ms);
  Frames& frames(const QWidget* window);

  std::optional<Clock::time_point> begun_;  // the first step of the open interval
  double busy_ms_ = 0;
  double longest_ms_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Kept> longest_;  // the 4 longest steps of the open interval
  std::optional<Clock::time_point> input_at_;
  std::optional<Clock::time_point> first_frame_;
  std::vector<Stall> done_;
  std::vector<Frames> windows_;
};

// The one journal of the UI thread.
Journal& journal();

// "window: {}×{} at scale {:.2f}; displays: {}"
std::string window_line(double width, double height, double scale,
                        const std::vector<std::pair<double, double>>& displays);
// "first frame on screen {} ms after start"
std::string first_frame_line(Clock::time_point started, Clock::time_point frame);

// Called by the shell for the first window of a run: logs the window line and watches stalls
// every second, with frame statistics every 10th second while debug logging is on.
void start(app::Shell& shell, app::WindowId win);

}  // namespace tarnwick::diag::perf
