#pragma once

// Reconnecting a remote tab by itself after its session dropped: the growing delays, the
// countdown that Esc cancels, and the attempt in flight that a cancel stops too.
//
// `AutoReconnect` is the bookkeeping alone; `Reconnector` carries its decisions out for a tab
// through the hooks the tab gives it. Both live on the tab's thread. Countdowns come from an
// injected `StartTimer`, so the tab runs them on its event loop and tests fire them by hand.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::session::remote {

// Seconds before attempt n+1, indexed by the attempts already made; its length is the limit.
inline constexpr std::array<std::uint64_t, 9> kRetryDelays = {2, 5, 10, 20, 30, 60, 60, 60, 60};

namespace retry_plan {
struct Idle {
  bool operator==(const Idle&) const = default;
};
struct Retry {
  std::uint64_t delay = 0;    // seconds
  std::uint64_t attempt = 0;  // 1 to 9
  bool operator==(const Retry&) const = default;
};
struct GaveUp {
  bool operator==(const GaveUp&) const = default;
};
}  // namespace retry_plan
using RetryPlan = std::variant<retry_plan::Idle, retry_plan::Retry, retry_plan::GaveUp>;

// Whether a new attempt may cure what ended the session; a jump host's failure is judged by
// the reason inside it.
bool retryable(const ssh::CloseReason& reason);

class AutoReconnect {
 public:
  // The session reached Connected: the run of retries is over.
  void connected();
  // A session of a reconnectable tab closed. Only a session that was up, or an attempt of a
  // run already going, starts or continues a run.
  RetryPlan closed(const ssh::CloseReason& reason, bool enabled);
  // The attempt the tab waited for never became a session; none when no run is going.
  std::optional<RetryPlan> failed();
  // Ends the run; returns the attempts it had made.
  std::uint64_t cancel();

  std::uint64_t attempts() const { return attempts_; }
  bool was_up() const { return was_up_; }

 private:
  RetryPlan next();
  std::uint64_t attempts_ = 0;
  bool was_up_ = false;
};

// A countdown running on the tab's event loop; dropping it cancels it.
class Countdown {
 public:
  virtual ~Countdown() = default;
};
using StartTimer = std::function<std::unique_ptr<Countdown>(std::chrono::seconds delay,
                                                            std::function<void()> fire)>;

struct RetryHooks {
  // Writes one status line into the tab's terminal (only while the tab has its session part).
  std::function<void(const std::string& text)> status;
  // Asks the shell to reconnect the tab (the automatic kind).
  std::function<void()> reconnect;
  // Whether a reconnect would type a start-up command; picks the hint shown.
  std::function<bool()> offers_startup;
};

// The hint the tab shows once it cannot go on by itself.
std::string reconnect_hint(bool offers_startup);

class Reconnector {
 public:
  Reconnector(StartTimer timers, RetryHooks hooks);
  ~Reconnector();
  Reconnector(const Reconnector&) = delete;
  Reconnector& operator=(const Reconnector&) = delete;

  // A new session was put into the tab (first start or reconnection); its commands let a
  // cancel stop it while it is still on its way up. A countdown still running is dropped.
  void adopted(ssh::Sender<ssh::Command> commands);
  void connected();
  // The session closed; `reconnectable`: the tab's machine has a saved connection. Without
  // `tell` the tab says itself what comes next, and no "press Enter" is added.
  void closed(const ssh::CloseReason& reason, bool enabled, bool reconnectable, bool tell = true);
  // The computer woke up: a waiting tab tries at once.
  void retry_now();
  // The reconnection the shell started for this tab ended without a session.
  void retry_failed();
  // Esc on the pane, or the user gave up a login: true when a countdown or a run of retries
  // was cancelled. An attempt still on its way up is stopped.
  bool cancel_retry();

  bool waiting() const { return pending_ != nullptr; }
  const AutoReconnect& state() const { return state_; }

 private:
  void follow(const RetryPlan& plan, bool reconnectable, bool tell = true);
  void fire();
  void hint();

  StartTimer timers_;
  RetryHooks hooks_;
  AutoReconnect state_;
  std::unique_ptr<Countdown> pending_;
  // The session of the current attempt until it connects or closes.
  std::optional<ssh::Sender<ssh::Command>> on_its_way_;
  // The close of a session stopped by a cancel was already answered by the cancel's lines.
  bool stopped_by_cancel_ = false;
  // Countdowns fire through this; it goes with the tab, so a late fire does nothing.
  std::shared_ptr<Reconnector*> self_;
};

}  // namespace tarnwick::session::remote
