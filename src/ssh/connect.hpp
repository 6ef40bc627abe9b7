#pragma once

// The direct interactive SSH session: logs in, opens a shell and relays both ways, speaking
// the command and event vocabulary every terminal session speaks.

#include <cstdint>

#include "ssh/attempt.hpp"
#include "ssh/known_hosts.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

struct SessionHandle {
  Sender<Command> commands;
  Receiver<Event> events;
};

// Returns at once. Commands sent during the login reach the shell in order once it is open;
// a disconnect (or dropping every command sender) during the login gives it up with ByUser.
// The session's output channel is capped: a reader that falls behind slows the server down.
SessionHandle connect(Target target, Auth auth, KnownHosts known_hosts, std::uint16_t cols,
                      std::uint16_t rows);

}  // namespace tarnwick::ssh
