#pragma once

// The application side of extension script runs: who asked for a run, the terminal session a
// connect run belongs to, the pump that takes a run's events on the UI thread, and the trigger
// bookkeeping (interval schedule, queued and running connect runs, failing interval runs,
// launched sessions). All of it lives in the shell and on the UI thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/connection.hpp"
#include "config/extensions.hpp"
#include "terminal/extensions/schedule.hpp"

namespace tarnwick::content {
class Content;
}

namespace tarnwick::app::ext_scripts {

// The terminal session a connect run belongs to.
struct Source {
  config::Connection connection;
  std::string way;
  std::weak_ptr<content::Content> tab;
  std::uint64_t session = 0;  // the attempt the tab's session was launched by
};

// What a caller asks for: `by` is "button", "menu", "settings", "connect" or "interval".
struct Run {
  std::optional<Source> source;
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  std::string by;
  static Run by_(std::string by) {
    Run r;
    r.by = std::move(by);
    return r;
  }
};

enum class Start { Started, Busy, NotStarted };

// Whether the tab behind the source still holds the very session the run was made for.
bool live(const Source& source);
// "ssh", "telnet" or "serial".
std::string protocol_word(const config::Connection& c);

struct Pump;

}  // namespace tarnwick::app::ext_scripts

namespace tarnwick::app::ext_triggers {

struct Waiting {
  ext_scripts::Run run;
  std::uint64_t workspace = 0;  // the id of the workspace whose tab connected
  std::uint64_t revocations = 0;
};

inline constexpr std::size_t MAX_WAITING = 20;
inline constexpr std::size_t MAX_SESSIONS = 256;

struct Launched {
  config::Connection connection;
  std::string way;
};

class Triggers {
 public:
  void launched(std::uint64_t session, config::Connection connection, std::string way);
  const Launched* session(std::uint64_t number) const;
  // Whether `id` was marked failed already; marks or unmarks it.
  bool failing(const std::string& id, bool failed);
  void ended(const std::string& id) { running.erase(id); }

  extensions::triggers::Schedule schedule;
  std::map<std::string, std::deque<Waiting>> queue;
  std::map<std::string, ext_scripts::Source> running;
  std::set<std::string> failed;

 private:
  std::map<std::uint64_t, Launched> sessions_;
};

// An on trigger of a turned-on extension, by its index in the manifest.
struct OnTrigger {
  std::size_t index = 0;
  config::extensions::Trigger trigger;
};
struct ExtensionTriggers {
  config::extensions::Manifest manifest;
  std::vector<OnTrigger> triggers;
};

}  // namespace tarnwick::app::ext_triggers

namespace tarnwick::app {

// The shell's extension state: triggers and the pumps of the runs that go on.
struct ExtState {
  ext_triggers::Triggers triggers;
  std::map<std::string, std::shared_ptr<ext_scripts::Pump>> pumps;
};

}  // namespace tarnwick::app
