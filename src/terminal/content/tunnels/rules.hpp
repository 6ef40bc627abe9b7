#pragma once

// What the tunnels panel shows of a rule and of its forward, as plain texts and choices, so
// the panel, its menu and the tests read one answer.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "config/forward.hpp"
#include "ssh/forward.hpp"

namespace tarnwick::store {
class Store;
}

namespace tarnwick::content::tunnels {

// How far a rule got since it was last started.
namespace run {
struct Starting {};
struct Running {
  std::shared_ptr<ssh::ForwardStats> stats;
  std::optional<std::uint16_t> server_port;  // remote forwards: where the server listens
};
struct Failed {
  std::string text;  // a user text
};
}  // namespace run
using Run = std::variant<run::Starting, run::Running, run::Failed>;

// The rules of a saved connection (else of a temporary one of this run) in stored order; none
// for a missing or non-SSH connection.
std::vector<config::Forward> rules_of(const store::Store& store, std::optional<std::uint64_t> id);
// The id a new rule gets: one past the largest, or 1.
std::uint64_t next_rule_id(const std::vector<config::Forward>& rules);

// "1023 B", "1.5 KB", ... up to "TB".
std::string byte_text(std::uint64_t bytes);

// Whether other computers can reach the rule's listening port: anything but the loopback names
// exactly as written.
bool open_to_others(const std::string& bind);

namespace view {
// The rule on one line; `server_port` is the port a running remote forward got.
std::string describe(const config::Forward& rule, std::optional<std::uint16_t> server_port);
}  // namespace view

// The user text of a local or dynamic forward that could not listen, chosen by the error's code;
// `port` is the rule's port.
std::string listen_failure(const std::error_code& error, std::uint16_t port);
std::string remote_failure(ssh::RemoteForwardError error, std::uint16_t port);

// The colour role of a status line.
enum class Tone : std::uint8_t { Secondary, Success, Danger, Muted };
struct Status {
  std::string text;
  Tone tone = Tone::Muted;
};
// How long a failed connection of a running rule shows on its row instead of the counters.
inline constexpr std::chrono::seconds kFailureShown{10};
// A row's status line: from its run state, else from whether it is wanted; a running rule whose
// last connection failed within `kFailureShown` of `now` says so.
Status status_of(const Run* run, bool wanted,
                 std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// A row's (and its menu's) start, stop or retry action.
struct ToggleLook {
  enum class Label : std::uint8_t { Start, Stop, Retry } label = Label::Start;
  bool primary = true;
  // Not connected and not wanted: nothing would happen (dimmed button, disabled menu item).
  bool inert = false;
};
ToggleLook toggle_of(const Run* run, bool wanted, bool connected);

}  // namespace tarnwick::content::tunnels
