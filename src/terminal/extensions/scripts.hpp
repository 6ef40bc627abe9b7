#pragma once

// The record of every extension's last script run: whether it still runs, who started it and
// when, how long it took, its last 200 log lines and how it ended. One `Runs` for the program,
// owned by the shell and touched only on the UI thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/extensions.hpp"
#include "script/engine.hpp"

namespace tarnwick::extensions::scripts {

using config::extensions::Manifest;

inline constexpr std::size_t KEPT_LINES = 200;

struct Running {};
struct Finished {
  std::optional<std::string> value;
};
using RunOutcome = std::variant<Running, Finished, script::Failure>;

struct Line {
  script::Level level;
  std::string text;
  bool operator==(const Line&) const = default;
};

struct Record {
  RunOutcome outcome = Running{};
  std::deque<Line> log;
  std::optional<script::Stopper> stopper;  // while the run goes on
  std::chrono::steady_clock::time_point started;
  std::optional<std::chrono::steady_clock::duration> took;
  std::chrono::system_clock::time_point started_at;  // written in local time
  std::string by;  // "button", "menu", "settings", "connect" or "interval"
  std::uint64_t not_kept = 0;

  // The copyable text: heading, the count of lines not kept, the lines and the outcome.
  std::string text(const Manifest& manifest) const;
};

// The outcome as the settings page shows it, in the current language.
std::string outcome(const Record& record, const Manifest& manifest);
std::string failure_text(const script::Failure& failure, const Manifest& manifest);
// "2.5 s" from one second on, "300 ms" below it, "0 ms" while the run goes on.
std::string duration_text(std::optional<std::chrono::steady_clock::duration> took);

class Runs {
 public:
  using Observer = std::function<void(std::string_view id)>;

  // Opens a new record for `id`, replacing an ended one.
  void begin_by(const std::string& id, script::Stopper stopper, std::string by);
  void log(const std::string& id, script::Level level, std::string text);
  // Closes the record; nullptr (and the result discarded) without a record of that id.
  const Record* end(const std::string& id, const script::Outcome& result);
  // Asks a running run to stop; its record closes when the run reports its end.
  void stop(const std::string& id);
  bool running(const std::string& id) const;
  const Record* find(const std::string& id) const;
  // The runs of extensions that were turned off or changed: each running one is logged and told
  // to stop.
  void stop_revoked(const std::vector<std::string>& ids);
  // Every running run, when the program quits.
  void stop_all();

  std::uint64_t observe(Observer fn);
  void forget(std::uint64_t observer);

 private:
  void changed(std::string_view id);

  std::map<std::string, Record> records_;
  std::vector<std::pair<std::uint64_t, Observer>> observers_;
  std::uint64_t next_observer_ = 0;
};

}  // namespace tarnwick::extensions::scripts
