#pragma once

// LeaseFollower: what every tab that lives on a pooled SSH connection (tunnels, files, monitor,
// an extension's lease) does the same way. It asks the pool for the connection, drains the
// lease's events on the UI thread, turns the login's questions into the tab's content events,
// watches the connection for its loss, and runs the automatic reconnect schedule. The tab
// keeps what it builds on the connection and is told when it comes and when it goes.
// UI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/remote/pool.hpp"
#include "session/remote/reconnect.hpp"
#include "session/remote/route.hpp"
#include "ssh/connection.hpp"
#include "ssh/known_hosts.hpp"
#include "ssh/pipe.hpp"
#include "terminal/content/content_event.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/model/machine.hpp"

class QTimer;

namespace tarnwick::content {

// Everything a lease needs; a tab kind's start record derives from it with its own fields.
// The shell builds a new one for the first opening and for every reconnect.
struct LeaseStart {
  model::Machine machine;
  session::pool::Login login;
  ssh::Target target;
  ssh::KnownHosts known_hosts;
  std::unique_ptr<session::Upstream> upstream;  // none: direct
  session::pool::Pool pool;
  std::uint64_t attempt = 0;  // the login attempt the shell registered
};

// The periods of a tab's loops, shortened by tests.
struct Timing {
  std::chrono::milliseconds watch{2000};
  // A tab's own refresh while connected (the tunnels' counters), for kinds that have one.
  std::chrono::milliseconds tick{1000};
  // What one second of the reconnect delays lasts.
  std::chrono::milliseconds second{1000};
};

class LeaseFollower {
 public:
  // What the tab is told. Every handler runs on the UI thread from the follower's own loops;
  // none may destroy the tab.
  struct Handlers {
    // An event for the workspace (the tab's own `report`).
    std::function<void(ContentEvent)> report;
    // The lease stands: the tab builds on the connection and calls `connected` when it is
    // usable (at once, or after its own setup on the connection).
    std::function<void(std::shared_ptr<session::pool::Shared>)> ready;
    // The lease failed, or the watch found the connection closed: the tab releases what it
    // holds and calls `fail` with the reason.
    std::function<void(std::string text, const ssh::CloseReason& reason)> failed;
    // Something the tab shows changed.
    std::function<void()> changed;
  };

  // `area` starts the log lines ("file panel", "tunnel panel"); `timing` is the kind's own and
  // read at each use.
  LeaseFollower(std::string area, const Timing& timing, Handlers handlers);
  ~LeaseFollower();
  LeaseFollower(const LeaseFollower&) = delete;
  LeaseFollower& operator=(const LeaseFollower&) = delete;

  // Takes the record's machine and attempt and, when the machine has a saved-connection id
  // (temporary ones count), asks the pool for the connection; false without an id (nothing
  // was started).
  bool open(LeaseStart start);
  // A new attempt of an ended tab; false (the record dropped) while it is connecting or
  // connected. The retry series goes on: a failure continues it, a session ends it.
  bool reconnect(LeaseStart start);

  // The login succeeded (ContentEvent::Connected), for a tab that builds on the connection
  // before it is usable; `connected` reports it itself when this was not called since the
  // lease began.
  void logged_in();
  // The tab's connection is usable: the retry series is over, the retry line cleared, and the
  // watch started for a new generation, which is returned.
  std::uint64_t connected(const ssh::Connection& conn);
  // Ends the session for `reason` after the tab released its part: decides the retry, shows
  // it, and tells the shell. Without a saved-connection id nothing is retried.
  void fail(const ssh::CloseReason& reason);
  // The user's disconnect: the series ends, a lease still on its way is given up, and the
  // state is Ended(ByUser). The tab releases its part itself.
  void disconnect();
  // Stops the connection watch (the tab let the connection go).
  void stop_watch();

  // The schedule's controls (`Content::retry_now`, `retry_failed`, `cancel_retry`).
  void retry_now();
  // The reconnect this tab waited behind failed; `why`, when given, is the tab's reason now.
  void retry_failed(const ssh::CloseReason* why);
  // The Cancel of the retry line; true when a reconnect timer was pending.
  bool cancel_waiting();
  // The user's Reconnect button.
  void ask_reconnect();

  const model::Machine& machine() const { return machine_; }
  std::uint64_t attempt() const { return attempt_; }
  const SessionState& phase() const { return phase_; }
  const std::optional<ssh::HopName>& hop() const { return hop_; }
  // The retry line: countdown, gave up, cancelled, connecting.
  const std::optional<std::string>& note() const { return note_; }
  bool retry_pending() const { return retry_ != nullptr; }
  std::uint64_t tries() const { return retries_.attempts(); }
  std::uint64_t generation() const { return generation_; }
  bool watching() const { return watcher_ != nullptr; }

  // For tests of the decision rule: one lease event applied as the drain applies it.
  void on_lease_event(session::LeaseEvent event);

 private:
  void drain(std::uint64_t lease_no);
  void follow_retry(const session::remote::RetryPlan& plan);
  void fire_retry();
  void watch(std::uint64_t generation);
  void changed();
  void report(ContentEvent e);

  std::string area_;
  const Timing& timing_;
  Handlers handlers_;
  model::Machine machine_;
  std::uint64_t attempt_ = 0;
  SessionState phase_ = state::Connecting{};
  std::optional<ssh::HopName> hop_;
  session::remote::AutoReconnect retries_;
  std::unique_ptr<QTimer> retry_;
  std::optional<std::string> note_;
  std::optional<ssh::Receiver<session::LeaseEvent>> events_;
  std::uint64_t lease_no_ = 0;
  bool logged_in_ = false;  // ContentEvent::Connected sent for this lease
  std::uint64_t generation_ = 0;
  std::optional<ssh::Connection> watched_;
  std::unique_ptr<QTimer> watcher_;
  // Loops and wakers hold this weakly: a late one finds the follower gone and does nothing.
  std::shared_ptr<LeaseFollower*> self_;
};

}  // namespace tarnwick::content
