#pragma once

// The program's one log file. Every line of every thread goes through FileLogger: filtered by
// level and origin, time-stamped, and held to two size caps so a runaway loop cannot fill the
// disk (past 50 MiB only warnings and errors, past 100 MiB nothing more this run).

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "base/log.hpp"

namespace tarnwick::diag {

namespace fs = std::filesystem;

inline constexpr std::uint64_t WARN_ONLY_BYTES = 52'428'800;  // 50 MiB
inline constexpr std::uint64_t STOP_BYTES = 104'857'600;      // 100 MiB
inline constexpr const char* LOG_NAME = "tarnwick-terminal.log";
// The name Qt's messages are logged under (see the message handler in diag::init).
inline constexpr std::string_view QT_TARGET = "qt";

class FileLogger final : public log::Logger {
 public:
  // `file` may be null: the run then has no log file and lines are dropped.
  FileLogger(std::FILE* file, bool debug, bool trace, std::uint64_t already_written = 0);
  ~FileLogger() override;

  bool enabled(log::Level level, std::string_view target) const override;
  void log(const log::Record& record) override;
  void flush() override;

  void set_debug(bool on) { debug_.store(on, std::memory_order_relaxed); }
  bool debug() const { return debug_.load(std::memory_order_relaxed); }
  bool trace() const { return trace_; }
  bool has_file() const { return file_ != nullptr; }
  std::uint64_t written() const { return written_.load(); }

  // "2026-03-01 09:15:02.118 INFO  [main] tarnwick: text\n" (without the time for tests that
  // pass their own).
  static std::string format(const std::string& time, log::Level level, const std::string& thread,
                            std::string_view location, std::string_view message);

 private:
  bool passes(log::Level level, std::string_view location) const;

  std::mutex mu_;
  std::FILE* file_;
  std::atomic<std::uint64_t> written_;
  std::atomic<bool> warn_only_{false};
  std::atomic<bool> debug_;
  const bool trace_;
};

// The facade's maximum level for the given switches.
log::Level max_level(bool debug, bool trace);

// True when TARNWICK_LOG holds exactly "trace" in any mix of case.
bool trace_requested(const char* env_value);

// Moves tarnwick-terminal.log to .1.log, .1 to .2 … .3 to .4 (the oldest drops out).
void rotate_logs(const fs::path& logs_dir);

// The operating system's display name from os-release, "linux" when it cannot be read.
std::string os_name(const fs::path& os_release = "/etc/os-release");

// Local time as "%Y-%m-%d %H:%M:%S.mmm".
std::string log_time_now();

}  // namespace tarnwick::diag
