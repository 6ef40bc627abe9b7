#pragma once

// A telnet session as a terminal tab sees it: commands in, events out, exactly like an SSH
// session, so the tab needs no telnet knowledge.
//
// The bytes travel over a raw TCP pipe of the SSH layer, so a telnet host is reached the same
// ways an SSH server is: directly, through a proxy, or over a jump host's connection. Finding
// that way (the jump-host logins with their questions) is the caller's, through `Reach`.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/secret_bytes.hpp"
#include "ssh/attempt.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::telnet {

// The way to the host once it is reached: the stream goes over `via`, and `held` keeps the jump
// hosts of the route alive until the session lets go of it.
struct Route {
  ssh::Via via;
  std::shared_ptr<void> held;
};

namespace reaching {
struct Reached {
  Route route;
};
struct Failed {
  ssh::CloseReason reason;
};
}  // namespace reaching
// What reaching the host reports: the progress and questions of the logins on the way (session
// events, reply slots and all, passed to the tab unchanged), then one Reached or Failed.
using Reaching = std::variant<ssh::Event, reaching::Reached, reaching::Failed>;

// Starts reaching the host and returns at once; the reports go to the sender. Once the
// sender's receiver is gone (the session ended) the work in progress should be given up.
using Reach = std::function<void(ssh::Sender<Reaching>)>;

struct TelnetStart {
  std::string host;
  std::uint16_t port = 23;
  std::string term = "xterm-256color";
  // Shown when the automatic login gives up, before the prompt line it gave up on.
  std::string notice;
  std::optional<std::string> user;
  std::optional<base::SecretBytes> password;
  // None: the host is reached directly.
  Reach reach;
};

struct SessionHandle {
  ssh::Sender<ssh::Command> commands;
  ssh::Receiver<ssh::Event> events;
};

// Starts the session task on the SSH runtime and returns at once; the last event is always
// event::Closed.
SessionHandle terminal(TelnetStart start, std::uint16_t cols, std::uint16_t rows);

}  // namespace tarnwick::telnet
