#pragma once

// A telnet session as a terminal tab sees it: commands in, events out, exactly like an SSH
// session, so the tab needs no telnet knowledge.

#include <cstdint>
#include <optional>
#include <string>

#include "base/secret_bytes.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::telnet {

struct TelnetStart {
  std::string host;
  std::uint16_t port = 23;
  std::string term = "xterm-256color";
  // Shown when the automatic login gives up, before the prompt line it gave up on.
  std::string notice;
  std::optional<std::string> user;
  std::optional<base::SecretBytes> password;
};

struct SessionHandle {
  ssh::Sender<ssh::Command> commands;
  ssh::Receiver<ssh::Event> events;
};

// Starts the session and returns at once; the last event is always event::Closed.
SessionHandle terminal(TelnetStart start, std::uint16_t cols, std::uint16_t rows);

}  // namespace tarnwick::telnet
