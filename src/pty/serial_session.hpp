#pragma once

// A serial line as a terminal tab sees it: the same commands in and events out as an SSH or
// telnet session, plus local echo, the choice of what Enter sends, a hexadecimal view and
// breaks. What the session shows of its own making (the echo, the hexadecimal lines of what
// was typed) is output marked local, which session logs leave out.

#include "config/connection.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::pty::serial {

struct SerialHandle {
  ssh::Sender<ssh::Command> commands;
  ssh::Receiver<ssh::Event> events;
};

// Starts the session on the SSH runtime (the port itself opens on a thread of its own) and
// returns at once; the last event is always event::Closed.
SerialHandle terminal(config::SerialOptions options);

}  // namespace tarnwick::pty::serial
