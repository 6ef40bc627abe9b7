#pragma once
// The lines the program logs, kept for a test to read. Worker threads log while a test reads
// and after it has ended, as the process exits: the lines are behind a lock, and the one keeper
// of a process is never destroyed.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"

namespace tarnwick::testing {

class KeptLog final : public log::Logger {
 public:
  struct Line {
    log::Level level;
    std::string target;
    std::string message;
    bool operator==(const Line&) const = default;
  };

  bool enabled(log::Level l, std::string_view) const override {
    return l >= least_.load(std::memory_order_relaxed);
  }
  void log(const log::Record& r) override;
  void flush() override {}

  // Keeps the lines at `least` and above from now on (Info when never said).
  void keep_from(log::Level least) { least_.store(least, std::memory_order_relaxed); }
  void clear();
  std::vector<Line> lines() const;
  std::vector<std::string> messages() const;
  // The messages at `level` that contain `part`.
  std::vector<std::string> with(log::Level level, std::string_view part) const;
  bool has(std::string_view message) const;

 private:
  std::atomic<log::Level> least_{log::Level::Info};
  mutable std::mutex mu_;
  std::vector<Line> lines_;
};

// The process's keeper, installed as its logger on first use. `ok` is false when another logger
// took the process first.
KeptLog& kept_log(bool* ok = nullptr);

}  // namespace tarnwick::testing
