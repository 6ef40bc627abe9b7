#pragma once

// Taking a pooled connection for a view: reused when live, logged in otherwise, with the
// login's progress and questions reported on the way.

#include "session/remote/route.hpp"

namespace tarnwick::session::pool {

// Returns at once. The stream carries the login's events, then exactly one Ready or Failed,
// unless the receiver is dropped first: that abandons the lease within 200 ms, and a
// connection it made for nobody is released at once.
ssh::Receiver<LeaseEvent> connect(Pool pool, Leasing leasing, ssh::KnownHosts kh);

}  // namespace tarnwick::session::pool
