#pragma once

// One run of an extension script: a JavaScript module on QuickJS, on a thread of its own
// ("script", 8 MiB of stack) watched by a second one ("script-watchdog") that enforces the time
// limit and stop requests. The run talks to the application only through its event channel and
// its stopper; it knows nothing of extensions or interface methods.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "base/channel.hpp"
#include "base/oneshot.hpp"
#include "base/result.hpp"
#include "script/budget.hpp"

namespace tarnwick::script {

struct Options {
  std::string name;        // the module's name, shown in stack traces
  std::string source;      // the module's text
  std::string prelude;     // evaluated as a strict global script before the module
  nlohmann::json context;  // the single argument of the default export
  std::chrono::seconds time_limit{60};
  std::uint64_t memory_limit = 64u << 20;  // bytes
};

struct Failure {
  enum class Kind { Error, Timeout, Memory, Stopped };
  Kind kind = Kind::Error;
  std::string text;  // only for Kind::Error

  static Failure error(std::string text) { return {Kind::Error, std::move(text)}; }
  bool operator==(const Failure&) const = default;
};

// A run's end: success with an optional text, or why it failed.
using Outcome = base::Result<std::optional<std::string>, Failure>;

// What the host answers to one call: a JSON value, or an error text the script sees unchanged.
using CallResult = base::Result<nlohmann::json, std::string>;

struct Call {
  std::string method;
  nlohmann::json params;
  base::Reply<CallResult> reply;  // dropping it unanswered is allowed
};
struct Log {
  LogText text;
  Level level;
};
struct Done {
  Outcome outcome;
};
using Event = std::variant<Call, Log, Done>;

// The application's end of a run's event channel. Dropping it closes the channel: the run's
// log lines are then discarded and its host calls fail, and the run still ends by itself.
class Events {
 public:
  explicit Events(std::shared_ptr<base::Channel<Event>> channel) : ch_(std::move(channel)) {}
  Events(Events&&) noexcept = default;
  Events& operator=(Events&&) noexcept = default;
  ~Events() {
    if (ch_) ch_->close();
  }

  // Waits for the next event; nullopt once the run ended and everything was taken.
  std::optional<Event> pop() { return ch_->pop(); }
  template <class Rep, class Period>
  std::optional<Event> pop_for(std::chrono::duration<Rep, Period> timeout) {
    return ch_->pop_for(timeout);
  }
  std::vector<Event> drain() { return ch_->drain(); }
  void set_waker(std::shared_ptr<base::Waker> waker) { ch_->set_waker(std::move(waker)); }
  bool finished() const { return ch_->closed() && ch_->size() == 0; }

 private:
  std::shared_ptr<base::Channel<Event>> ch_;
};

namespace detail {
struct Shared;
}

// Stops a run: its time limit passes at once, as it were, but the run ends as Stopped. Any
// number of calls, from any thread; only the first one of a running run has an effect.
class Stopper {
 public:
  explicit Stopper(std::shared_ptr<detail::Shared> shared) : shared_(std::move(shared)) {}
  void stop() const;

 private:
  std::shared_ptr<detail::Shared> shared_;
};

struct Started {
  Stopper stopper;
  Events events;
};

// Starts a run and returns at once; the run's last event is Done. Gives the system's error when
// a thread cannot be started, and then no event is ever sent.
base::Result<Started, std::error_code> start(Options options);

// Waits, at most `timeout`, until every run's threads have ended; true when none is left. Used
// when the program quits, so no script thread outlives the program's static objects.
bool wait_for_all(std::chrono::milliseconds timeout);

// The stack of the thread "script"; QuickJS's own limit (1 MiB) lies well inside it, so deep
// recursion ends in a JavaScript error long before the thread's stack runs out.
inline constexpr std::size_t THREAD_STACK = 8u << 20;
inline constexpr std::size_t JS_STACK = 1u << 20;

}  // namespace tarnwick::script
