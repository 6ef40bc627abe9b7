#pragma once

// An interactive SSH shell for a terminal tab, speaking the same commands and events as every
// other remote session: the tab cannot tell a pooled terminal from a private one.
//
// The connection comes first (reused from the pool or logged in, its questions passed on as
// session events); commands typed meanwhile wait and reach the shell in order, right after it
// opens at the first size. The last event is always event::Closed.

#include <cstdint>

#include "session/remote/route.hpp"
#include "ssh/connect.hpp"

namespace tarnwick::session {

using SessionHandle = ssh::SessionHandle;

namespace pool {

// A shell on the pooled connection of a saved connection, shared with every other user of it.
SessionHandle terminal(Pool pool, Leasing leasing, ssh::KnownHosts kh, std::uint16_t cols,
                       std::uint16_t rows);

// A shell on a connection of its own that no other view shares (a typed address).
SessionHandle private_terminal(ssh::Target target, ssh::Auth auth, ssh::KnownHosts kh,
                               std::uint16_t cols, std::uint16_t rows);

}  // namespace pool
}  // namespace tarnwick::session
