#pragma once

// Whether a password prompt of a running session may be answered with a saved connection's
// password: the prompt may come from a session that was not started from that connection.

#include <string_view>

#include "config/connections.hpp"
#include "ssh/types.hpp"

namespace tarnwick::session::credentials {

// Only an SSH password login to the same user, host and port over exactly the same proxy and
// jump route as the catalogue gives the connection now.
bool answers_server_password(const config::Connections& catalogue, const config::Connection& c,
                             const ssh::Target& asking, std::string_view asking_way);

}  // namespace tarnwick::session::credentials
