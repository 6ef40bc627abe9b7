#pragma once

// The local half of a terminal tab, without its view: starts the profile's program on a
// pseudo-terminal, turns the program's events into output for the view (with the tab's own
// notices in order among them), and keeps the session state the tab reports. UI thread only;
// the view attaches to what `start` returns.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "pty/pty.hpp"
#include "session/local_profiles.hpp"
#include "session/output.hpp"
#include "session/session.hpp"
#include "session/startup.hpp"
#include "session/state.hpp"
#include "session/tab_log.hpp"

namespace tarnwick::session {

class LocalTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LocalTerminal(local::Profile profile) : profile_(std::move(profile)) {}

  // What the view attaches to: the session for typed bytes and sizes, and the receiver of the
  // new output stream. `started` tells whether the program runs (else a failure was written).
  struct Attach {
    std::shared_ptr<Session> session;
    OutputReceiver output;
    bool started = false;
  };

  // Starts the program in a terminal of this size, as start number `++sessions`. None while
  // the program already runs. `startup` decides which restart hint a failure shows.
  std::optional<Attach> start(std::uint16_t cols, std::uint16_t rows, std::uint64_t& sessions,
                              const Startup& startup);

  // The running program's events with the generation they belong to; taken once per start by
  // the tab's event loop.
  std::optional<std::pair<std::uint64_t, pty::Events>> take_events();

  enum class Handled { Stale, Output, Exited };
  // One event of the loop of generation `generation`. Output is logged, marks the start-up
  // command's quiet time and goes to the view; the exit is written as a notice, disarms the
  // start-up command and releases the program's terminal. While the tab's log is `behind()`,
  // the loop takes no events until `when_caught_up` calls back: the program then waits on its
  // own capped channel instead of the log's backlog growing.
  Handled handle(std::uint64_t generation, pty::Event event, TabLog* log, Startup& startup,
                 Clock::time_point now);

  // The profile's folder becomes `folder` before the first start, when it is a folder.
  void start_in(const std::filesystem::path& folder);
  // Ends the program on the user's request; its end arrives as its exit event.
  void disconnect();
  // The program has ended or never started: a restart may begin.
  bool restartable() const;

  const local::Profile& profile() const { return profile_; }
  local::Profile& profile() { return profile_; }
  const SessionState& state() const { return state_; }
  bool pending_start() const { return pending_start_; }
  std::uint64_t generation() const { return generation_; }
  bool running() const { return session_ != nullptr; }
  // The stream the view shows now, for the tab's own notices.
  const OutputSender& output() const { return output_; }

 private:
  void notice(const std::string& text, bool fresh_line);
  void restart_hint(const Startup& startup);

  local::Profile profile_;
  SessionState state_ = state::Connecting{};
  OutputSender output_;
  std::shared_ptr<LocalSession> session_;
  std::optional<pty::Events> events_;
  std::uint64_t generation_ = 0;
  bool pending_start_ = true;
};

}  // namespace tarnwick::session
