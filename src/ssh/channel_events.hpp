#pragma once

// What interactive shells and remote commands on an open connection report.
//
// A shell's (and a command's) events travel on a channel capped by the bytes of output it holds:
// when the reader falls behind, the shell stops reading from the server (whose window then closes)
// instead of queueing without end, and nobody ever waits on the reader's thread.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <optional>
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

namespace shell_event {
struct Opened {};
struct Output {
  std::vector<std::uint8_t> bytes;
};
struct Closed {
  CloseReason reason;
};
}  // namespace shell_event
using ShellEvent = std::variant<shell_event::Opened, shell_event::Output, shell_event::Closed>;

struct ShellHandle {
  Sender<Command> commands;
  Receiver<ShellEvent> events;
};

namespace exec_event {
struct Stdout {
  std::vector<std::uint8_t> bytes;
};
struct Stderr {
  std::vector<std::uint8_t> bytes;
};
struct Done {
  std::optional<std::uint32_t> status;
  // Set when the command never ran (the server refused the session or the exec request): why.
  // A command that started and was cut off has none, whatever it printed.
  std::optional<std::string> not_started;
};
}  // namespace exec_event
using ExecEvent = std::variant<exec_event::Stdout, exec_event::Stderr, exec_event::Done>;

namespace shell {
// Output bytes an event channel holds before the shell or command stops reading.
inline constexpr std::size_t kOutputCap = 4 * 1024 * 1024;
}  // namespace shell

}  // namespace tarnwick::ssh
