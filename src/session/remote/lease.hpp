#pragma once

// Taking a pooled connection for a view: reused when live, logged in otherwise, with the
// login's progress and questions reported on the way.

#include <functional>

#include "session/remote/route.hpp"

namespace tarnwick::session::pool {

// Returns at once. The stream carries the login's events, then exactly one Ready or Failed,
// unless the receiver is dropped first: that abandons the lease within 200 ms, and a
// connection it made for nobody is released at once.
ssh::Receiver<LeaseEvent> connect(Pool pool, Leasing leasing, ssh::KnownHosts kh);

namespace detail {
using Job = std::function<route::Found<std::shared_ptr<Shared>>(const LeaseSender&)>;
// Runs `job` on a thread of its own and sends its result, unless the listener is gone by
// then: a record made for nobody is released at once.
void run_lease(Job job, LeaseSender tx);
}  // namespace detail

}  // namespace tarnwick::session::pool
