#pragma once

// A terminal tab's side of its session log: which connections get a mark in the log.

#include <cstdint>
#include <string_view>
#include <utility>

#include "session/session_log.hpp"

namespace tarnwick::session {

class TabLog {
 public:
  // `connected_now`: the session is up while logging starts, so the next connection is a new
  // one and gets its mark.
  TabLog(SessionLog log, bool connected_now) : log_(std::move(log)), connects_(connected_now) {}
  TabLog(TabLog&&) noexcept = default;
  TabLog& operator=(TabLog&&) noexcept = default;
  // Closes the log without waiting for it.
  ~TabLog() {
    if (live_ && log_.valid()) log_.close();
  }

  SessionLog& log() { return log_; }
  const SessionLog& log() const { return log_; }
  // A session came up; `word` is "restarted" or "reconnected" in the interface language. The
  // first connection after logging began on an unconnected session is not marked.
  void connected(std::string_view word) {
    if (connects_ != 0) log_.note(connection_mark(word));
    ++connects_;
  }
  std::uint32_t connects() const { return connects_; }
  // Gives up the log for the caller to close and wait on.
  SessionLog release() && {
    live_ = false;
    return std::move(log_);
  }

 private:
  SessionLog log_;
  std::uint32_t connects_;
  bool live_ = true;
};

}  // namespace tarnwick::session
