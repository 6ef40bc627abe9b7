#pragma once

// A program running on a pseudo-terminal of this computer.
//
// Each child has three threads: "pty-read" moves its output onto the event channel, "pty-write"
// feeds it typed bytes, "pty-wait" reaps it and reports its end; while it is being stopped a
// fourth, "pty-stop", makes sure it ends. The event channel is capped in bytes: a child that
// floods waits on its own reader thread until the receiving side has drained, so memory stays
// bounded. Nothing here blocks the caller's thread beyond the fork itself.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/channel.hpp"
#include "base/result.hpp"

namespace tarnwick::pty {

struct Launch {
  std::string command;  // the whole command line, split by cmdline::split
  std::vector<std::pair<std::string, std::string>> env;  // set over the program's own, in order
  std::optional<std::string> dir;                        // working folder; absent: ours
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
};

struct Output {
  std::vector<std::uint8_t> bytes;  // 1 to 16384 bytes, in stream order
};
struct Exited {
  // The exit status, or 128 + the signal for a child ended by one (the shells' convention);
  // absent when waiting for the child failed.
  std::optional<std::uint32_t> code;
};
using Event = std::variant<Output, Exited>;

struct Error {
  enum class Kind { BadCommandLine, NotFound, NoFolder, CannotRun, Other };
  Kind kind = Kind::Other;
  // NotFound, CannotRun: the program as written; NoFolder: the folder; Other: the whole text.
  std::string subject;
  std::string detail;  // NoFolder, CannotRun: the system's English, for the log
  // The system's error (an errno), worded where it is shown; 0 for BadCommandLine.
  int code = 0;
  std::string text() const;
  bool operator==(const Error&) const = default;
};

// Large enough that a fast child is read in big batches, small enough that a flood never
// holds more than this much memory in flight.
inline constexpr std::size_t kOutputCap = std::size_t(1) << 20;
inline constexpr std::size_t kReadChunk = 65536;

// The receiving end of a child's events: output chunks, then one Exited, then the end (pop
// gives nullopt). Dropping it lets the reader stop at its next chunk.
class Events {
 public:
  explicit Events(std::shared_ptr<base::Channel<Event>> ch) : ch_(std::move(ch)) {}
  Events(Events&&) noexcept = default;
  Events& operator=(Events&& o) noexcept {
    if (this != &o) {
      close();
      ch_ = std::move(o.ch_);
    }
    return *this;
  }
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;
  ~Events() { close(); }

  std::vector<Event> drain() { return ch_->drain(); }
  std::optional<Event> pop() { return ch_->pop(); }
  std::optional<Event> try_pop() { return ch_->try_pop(); }
  template <class Rep, class Period>
  std::optional<Event> pop_for(std::chrono::duration<Rep, Period> d) {
    return ch_->pop_for(d);
  }
  void set_waker(std::shared_ptr<base::Waker> w) { ch_->set_waker(std::move(w)); }
  // Output bytes queued and not yet taken.
  std::size_t queued_bytes() const { return ch_->queued_cost(); }
  // Every event has been taken and no more will come.
  bool finished() const { return ch_->closed() && ch_->size() == 0; }

 private:
  void close() {
    if (ch_) ch_->close();
  }
  std::shared_ptr<base::Channel<Event>> ch_;
};

class Pty {
 public:
  static base::Result<std::pair<Pty, Events>, Error> spawn(Launch launch,
                                                           std::size_t output_cap = kOutputCap);

  Pty(Pty&&) noexcept;
  Pty& operator=(Pty&&) noexcept;
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  // Stops the child as kill() does; never waits.
  ~Pty();

  // Writes what the terminal has room for and queues the rest for "pty-write", behind which
  // later bytes wait; never blocks. Dropped once the writer has ended.
  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view bytes);
  // A 0 in either is raised to 1. Nothing once the child has ended.
  void resize(std::uint16_t cols, std::uint16_t rows);
  // SIGHUP now, SIGKILL one second later if the child is still there. Never signals a process
  // that is no longer this child, even when its id has been reused.
  void kill();
  pid_t pid() const;

  struct State;

 private:
  explicit Pty(std::shared_ptr<State> s) : s_(std::move(s)) {}
  std::shared_ptr<State> s_;
};

}  // namespace tarnwick::pty
