#pragma once

// Session log files: what a session printed, as text lines or as the raw bytes, written by one
// "session-log" thread per log so that the UI thread only queues bytes. The file itself is made
// on that thread too. At quit the program waits a bounded time for every log to be written.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/oneshot.hpp"
#include "base/result.hpp"

namespace tarnwick::session {

namespace fs = std::filesystem;

enum class LogFormat { Raw, Text, TextStamped };
// `raw` wins over `timestamps`.
LogFormat log_format(bool raw, bool timestamps);

// How a log ended: written completely, or stopped by the system's error (worded where shown).
struct LogEnd {
  std::optional<std::error_code> error;
  bool ok() const { return !error; }
};

namespace session_log {

struct Shared;

// Waits for one log's end.
class Ended {
 public:
  explicit Ended(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
  // None when the limit passed first.
  std::optional<LogEnd> wait_for(std::chrono::milliseconds limit) const;
  // Runs `fn` once with the end: on the writer thread, or at once when the log has ended.
  void on_end(std::function<void(const LogEnd&)> fn) const;

 private:
  std::shared_ptr<Shared> s_;
};

// The stem "{safe name}_{%Y%m%d-%H%M%S}" of a log of `name` started at `when` (local time).
std::string stem(std::string_view name, std::time_t when);
// `name` without what a file name cannot hold; "session" when nothing is left.
std::string file_safe(std::string_view name);

// Creates a new log file in `folder` (made with its parents): "{stem}.log", or "{stem}-{n}.log"
// for n = 2 to 1000 while the name is taken. Never opens a file that exists. Mode 0600.
base::Result<std::pair<int, fs::path>, std::error_code> create_file(const fs::path& folder,
                                                                    std::string_view name,
                                                                    std::time_t when);

// One line per log that did not end well: the error, or none for a log still being written
// when the limit passed. Closes every running log first; waits at most `limit` in total.
std::vector<std::pair<fs::path, std::optional<std::error_code>>> finish_all(
    std::chrono::milliseconds limit);

// Where logs go: the folder setting when there is one, else "session-logs" in the data folder.
fs::path folder(const std::optional<fs::path>& setting, const fs::path& data_dir);

// At quit: finish_all with ten seconds, each problem logged at error level.
void finish_logs();

// How many logs are being written (for the quit path and tests).
size_t running();

}  // namespace session_log

class SessionLog {
 public:
  using Opened = base::Result<SessionLog, std::error_code>;

  // Starts the writer thread, which makes the folder and the file and then answers; the caller
  // never touches the disk. The answer is the system's error when no log could be made.
  static base::Answer<Opened> open(fs::path folder, std::string name, LogFormat format);
  // The same, waiting for the answer: for threads that may block.
  static Opened create(fs::path folder, std::string name, LogFormat format);

  SessionLog(SessionLog&&) noexcept = default;
  SessionLog& operator=(SessionLog&& o) noexcept;
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;
  // An unclosed log is closed and waited for, at most ten seconds.
  ~SessionLog();

  // Queue a copy and return at once; dropped once the log is closed.
  void write(std::string_view bytes);
  void note(std::string_view text);
  // Too much output waits to be written: the tab should stop taking output from its session
  // (which then waits in the child) until `when_caught_up` calls back.
  bool behind() const;
  // Runs `fn` once the backlog has shrunk (on the writer thread), or at once when it is not
  // behind. One callback at a time; a later one replaces an earlier one.
  void when_caught_up(std::function<void()> fn);
  // The writer finishes what is queued and ends. Never waits.
  session_log::Ended close();
  // Waits for the end without closing: the tab learns of a writing failure while it logs.
  session_log::Ended ended() const { return session_log::Ended(s_); }
  const fs::path& path() const;
  // False for a log moved away from.
  bool valid() const { return s_ != nullptr; }

 private:
  explicit SessionLog(std::shared_ptr<session_log::Shared> s) : s_(std::move(s)) {}
  std::shared_ptr<session_log::Shared> s_;
};

// "--- reconnected 2026-01-02 03:04:05 ---" and the like: the mark of a new connection.
std::string connection_mark(std::string_view word);

}  // namespace tarnwick::session
