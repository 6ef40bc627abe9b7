/*
 * Collects UI-thread steps into intervals, picks out the slow ones and logs them along with frame
 * timings. Steps add up in the journal until a presented frame or an idle event loop seals the
 * interval; one that was too slow becomes a `Stall` and waits in a queue. A timer that re-arms
 * itself every second polls that queue and writes the lines. Frame durations gather per window in
 * cumulative histograms, and subtracting an earlier snapshot gives the figures for the time
 * between. The journal has no lock, so its calls must all come from one thread.
 */
#include "terminal/diag/perf.hpp"

#include <fmt/format.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/diag/init.hpp"

namespace tarnwick::diag::perf {
namespace {

constexpr std::string_view TARGET = "tarnwick::diag::perf";
constexpr std::size_t KEEP_STEPS = 4;
constexpr double GROWTH = 1.01;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

const char* trigger_name(Trigger t) { return t == Trigger::Threshold ? "Threshold" : "Budget"; }
const char* sealed_name(Sealed s) {
  return s == Sealed::Present ? "present" : s == Sealed::Idle ? "idle" : "power_transition";
}

// The bucket number is the logarithm to base 1.01 of the time in microseconds, rounded down, plus
// one. 16 ms is 16,000 µs, whose logarithm is about 972.9, so it lands in bucket 973. The cap is
// the last index of the 2400 buckets; everything from about 6.4 hours up shares it.
std::size_t bucket_of(std::int64_t ns) {
  // Bucket 0 holds everything below 1 µs; above that each bucket is 1 % wider than the last.
  if (ns < 1000) return 0;
  const double b = 1 + std::floor(std::log(double(ns) / 1000.0) / std::log(GROWTH));
  return std::min<std::size_t>(static_cast<std::size_t>(b), 2399);
}

}  // namespace

std::pair<double, std::string> describe(const Step& s) {
  switch (s.kind) {
    case Step::Kind::Task: return {s.ms, "task " + s.detail};
    case Step::Kind::Action: return {s.ms, "action " + s.detail};
    case Step::Kind::Input: return {s.ms, "input " + s.detail};
    case Step::Kind::Draw: return {s.ms, "draw"};
    case Step::Kind::Present: return {s.ms, "present"};
  }
  return {s.ms, "task"};
}

std::string hang_line(const Stall& stall) {
  std::vector<std::pair<double, std::string>> parts;
  for (auto& s : stall.steps) parts.push_back(describe(s));
  // The stall lists its steps in time order, while the line wants the longest first. The stable
  // sort leaves steps of equal length in the order they happened.
  std::stable_sort(parts.begin(), parts.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::string steps;
  for (auto& [ms, label] : parts) {
    if (!steps.empty()) steps += "; ";
    steps += fmt::format("{} {:.1f} ms", label, ms);
  }
  const std::string dirty = stall.dirty_present_ms
                                ? fmt::format(", dirty→present {:.1f} ms", *stall.dirty_present_ms)
                                : "";
  return fmt::format("hang: {:.1f} ms stall, {:.1f} ms active, busy {}% ({}, sealed by {}){}: {}",
                     stall.stall_ms, stall.active_ms, std::lround(stall.busy * 100),
                     trigger_name(stall.trigger), sealed_name(stall.sealed), dirty, steps);
}

void report_hang(const Stall& stall) {
  if (stall.startup) {
    // The level is checked first so that the line is not built when nobody will see it.
    if (log::enabled(log::Level::Info))
      log::write_target(log::Level::Info, TARGET, "startup " + hang_line(stall));
  } else if (log::enabled(log::Level::Warn)) {
    log::write_target(log::Level::Warn, TARGET, hang_line(stall));
  }
}

// ---- histograms ----

void Histogram::record(std::int64_t ns) {
  // The buckets are allocated at the first value, so a histogram that is never used stays cheap to
  // copy into snapshots. Empty vectors therefore mean that nothing was recorded.
  if (buckets_.empty()) {
    buckets_.assign(kBuckets, 0);
    sums_.assign(kBuckets, 0);
  }
  // A negative duration counts as zero; added to the unsigned sum as it is, it would wrap to a
  // huge value.
  ns = std::max<std::int64_t>(ns, 0);
  const std::size_t b = bucket_of(ns);
  ++buckets_[b];
  sums_[b] += static_cast<std::uint64_t>(ns);
  ++count_;
}

// Subtracts bucket by bucket, so quantiles and maximum of the result cover only the values added
// since. `earlier` should be a reading of this same histogram; the `min` calls stop the unsigned
// counts from wrapping if it is not.
Histogram Histogram::since(const Histogram& earlier) const {
  Histogram out = *this;
  if (earlier.buckets_.empty() || out.buckets_.empty()) return out;
  for (std::size_t i = 0; i < kBuckets; ++i) {
    out.buckets_[i] -= std::min(out.buckets_[i], earlier.buckets_[i]);
    out.sums_[i] -= std::min(out.sums_[i], earlier.sums_[i]);
  }
  out.count_ = count_ - std::min(count_, earlier.count_);
  return out;
}

double Histogram::quantile(double q) const {
  if (count_ == 0) return 0;
  // The rank is the position among the sorted values: with 10 values, q = 0.95 gives ceil(9.5) =
  // 10, the largest, and q = 0.5 gives the fifth. The loop below raises a rank of 0 to 1, so it
  // cannot stop at an empty leading bucket.
  const auto rank = static_cast<std::uint64_t>(std::ceil(q * double(count_)));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    if (seen >= std::max<std::uint64_t>(rank, 1)) return bucket_value(i);
  }
  return max();
}

// Gives the mean of the highest bucket in use, not the largest single value: 20.00 and 20.05 ms
// share a bucket and read as 20.025 ms.
double Histogram::max() const {
  for (std::size_t i = buckets_.size(); i-- > 0;)
    if (buckets_[i]) return bucket_value(i);
  return 0;
}

double Histogram::bucket_value(std::size_t b) const {
  return buckets_[b] ? double(sums_[b]) / double(buckets_[b]) : 0;
}

std::string Histogram::text() const {
  if (count_ == 0) return "-";
  return fmt::format("p50 {:.1f} p95 {:.1f} max {:.1f} ms", quantile(0.5) / 1e6,
                     quantile(0.95) / 1e6, max() / 1e6);
}

std::string frames_line(const Snapshot& now, const Snapshot* previous) {
  Snapshot s = now;
  if (previous) {
    s.draw = now.draw.since(previous->draw);
    s.dirty_present = now.dirty_present.since(previous->dirty_present);
    s.input_present = now.input_present.since(previous->input_present);
    s.animation = now.animation.since(previous->animation);
  }
  return fmt::format(
      "frames (last {} s): {} drawn; draw {}; dirty→present {}; input→present {} (n={}); animation "
      "interval {}",
      10, s.draw.count(), s.draw.text(), s.dirty_present.text(), s.input_present.text(),
      s.input_present.count(), s.animation.text());
}

// ---- the journal ----

Journal::Frames& Journal::frames(const QWidget* window) {
  for (auto& f : windows_)
    if (f.window == window) return f;
  windows_.push_back({window, {}, std::nullopt});
  // The reference holds only until `windows_` next gains or loses an entry.
  return windows_.back();
}

void Journal::step(Step::Kind kind, std::string detail, Clock::time_point start,
                   Clock::time_point end, const QWidget* window) {
  if (!begun_) begun_ = start;
  const double ms = ms_between(start, end);
  busy_ms_ += ms;
  longest_ms_ = std::max(longest_ms_, ms);
  // Keeps the earliest input not yet followed by a frame. Going idle does not clear it, so the
  // input→present time can span several intervals.
  if (kind == Step::Kind::Input && !input_at_) input_at_ = start;
  if (kind == Step::Kind::Draw && window) frames(window).stats.draw.record((end - start).count());
  // A replacement below can land in any slot, so the sequence number is what lets `seal` restore
  // the order in time.
  Kept kept{{kind, std::move(detail), ms}, seq_++};
  if (longest_.size() < KEEP_STEPS) {
    longest_.push_back(std::move(kept));
    return;
  }
  auto shortest =
      std::min_element(longest_.begin(), longest_.end(),
                       [](const Kept& a, const Kept& b) { return a.step.ms < b.step.ms; });
  // With 5, 8, 12 and 30 ms kept, a step of 9 ms replaces the 5; another of 5 ms is dropped,
  // because a tie keeps the older one.
  if (shortest->step.ms < ms) *shortest = std::move(kept);
}

void Journal::presented(const QWidget* window, Clock::time_point at) {
  // Set before `seal` runs, which compares against it to tell start-up stalls from later ones.
  if (!first_frame_) first_frame_ = at;
  std::optional<double> dirty;
  if (window) {
    auto& f = frames(window);
    if (begun_) {
      f.stats.dirty_present.record((at - *begun_).count());
      dirty = ms_between(*begun_, at);
    }
    if (input_at_) f.stats.input_present.record((at - *input_at_).count());
    // The animation interval is the gap between two frames of the same window, so a window's first
    // frame adds none.
    if (f.last_present) f.stats.animation.record((at - *f.last_present).count());
    f.last_present = at;
  }
  input_at_.reset();
  // Has to come last: sealing clears `begun_`, from which the dirty→present time above is
  // measured.
  seal(Sealed::Present, at, dirty);
}

void Journal::idle(Clock::time_point at) { seal(Sealed::Idle, at, std::nullopt); }

void Journal::seal(Sealed how, Clock::time_point at, std::optional<double> dirty_present_ms) {
  if (!begun_) return;
  const Clock::time_point begun = *begun_;
  // One step of 100 ms is enough, and so are many short ones: five of 60 ms make 300 ms busy and
  // trip the budget. When both limits are reached, the trigger reads Threshold.
  if (longest_ms_ >= kStepMs || busy_ms_ >= kBudgetMs) {
    Stall s;
    s.stall_ms = longest_ms_;
    // The interval counts as at least as long as its busy time, which keeps the share at 1 or
    // below. 260 ms busy in 300 ms active gives 0.867.
    s.active_ms = std::max(ms_between(begun, at), busy_ms_);
    s.busy = s.active_ms > 0 ? std::round(std::min(1.0, busy_ms_ / s.active_ms) * 1000) / 1000 : 1;
    s.trigger = longest_ms_ >= kStepMs ? Trigger::Threshold : Trigger::Budget;
    s.sealed = how;
    // A frame presented by this very interval does not make it a steady one.
    s.startup =
        !first_frame_ || begun < *first_frame_ || (how == Sealed::Present && at == *first_frame_);
    s.dirty_present_ms = dirty_present_ms;
    std::sort(longest_.begin(), longest_.end(),
              [](const Kept& a, const Kept& b) { return a.seq < b.seq; });
    for (auto& k : longest_) s.steps.push_back(std::move(k.step));
    done_.push_back(std::move(s));
  }
  // Cleared whether or not a stall was found, so the next step opens a new interval.
  begun_.reset();
  busy_ms_ = 0;
  longest_ms_ = 0;
  longest_.clear();
}

// Empties the queue as it returns it, so each stall is handed out once.
std::vector<Stall> Journal::poll() { return std::exchange(done_, {}); }

std::optional<Snapshot> Journal::snapshot(const QWidget* window) const {
  for (auto& f : windows_)
    if (f.window == window) return f.stats;
  return std::nullopt;
}

void Journal::forget(const QWidget* window) {
  std::erase_if(windows_, [window](const Frames& f) { return f.window == window; });
}

Journal& journal() {
  static Journal j;
  return j;
}

// ---- the watcher ----

std::string window_line(double width, double height, double scale,
                        const std::vector<std::pair<double, double>>& displays) {
  std::string list;
  for (auto& [w, h] : displays) {
    if (!list.empty()) list += ", ";
    list += fmt::format("{}×{}", std::lround(w), std::lround(h));
  }
  return fmt::format("window: {}×{} at scale {:.2f}; displays: {}", std::lround(width),
                     std::lround(height), scale, list);
}

std::string first_frame_line(Clock::time_point started, Clock::time_point frame) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(frame - started).count();
  return fmt::format("first frame on screen {} ms after start", ms);
}

namespace {

// State shared by the successive timer callbacks, each of which holds a `shared_ptr` to it. The
// `QPointer` turns null when the widget is destroyed, so a closed window can be noticed without
// touching freed memory.
struct Watcher {
  QPointer<QWidget> window;
  Clock::time_point started;
  std::uint32_t ticks = 0;
  bool first_logged = false;
  std::optional<Snapshot> previous;
};

void tick(std::shared_ptr<Watcher> w, QObject* timer_owner) {
  auto& j = journal();
  auto stalls = j.poll();
  if (!w->first_logged && j.first_frame()) {
    // Set even when Info is off, so raising the log level later does not bring out a stale
    // first-frame line.
    w->first_logged = true;
    if (log::enabled(log::Level::Info))
      log::write_target(log::Level::Info, TARGET, first_frame_line(w->started, *j.first_frame()));
  }
  for (auto& s : stalls) report_hang(s);
  ++w->ticks;
  if (w->ticks % 10 == 0 && log::enabled(log::Level::Debug)) {
    if (!w->window) return;  // the window is gone: the watcher ends
    // A window the journal has not seen yet gives empty histograms, which print as "-".
    Snapshot now = j.snapshot(w->window).value_or(Snapshot{});
    log::write_target(log::Level::Debug, TARGET,
                      frames_line(now, w->previous ? &*w->previous : nullptr));
    w->previous = std::move(now);
  }
  // Each tick arms the next one; returning before this line is what ends the watcher and releases
  // its state.
  QTimer::singleShot(1000, timer_owner, [w, timer_owner] { tick(w, timer_owner); });
}

}  // namespace

void start(app::Shell& shell, app::WindowId win) {
  auto* record = shell.find(win);
  if (!record || !record->handle) return;
  QWidget* window = record->handle;
  if (log::enabled(log::Level::Info)) {
    std::vector<std::pair<double, double>> displays;
    for (auto* screen : QGuiApplication::screens()) {
      const QSizeF size = screen->geometry().size();
      displays.emplace_back(size.width(), size.height());
    }
    log::write_target(
        log::Level::Info, TARGET,
        window_line(window->width(), window->height(), window->devicePixelRatioF(), displays));
  }
  auto w = std::make_shared<Watcher>();
  w->window = window;
  w->started = diag::started();
  // A zero time point would make the first-frame time count from the clock's epoch, so it is
  // replaced by the present moment.
  if (w->started == Clock::time_point{}) w->started = Clock::now();
  // The watcher's timers live on the application: it goes on reporting stalls of the whole UI
  // thread after its own window closed, until a snapshot finds the window gone.
  QObject* owner = QCoreApplication::instance();
  if (!owner) return;
  QTimer::singleShot(1000, owner, [w, owner] { tick(w, owner); });
}

}  // namespace tarnwick::diag::perf
