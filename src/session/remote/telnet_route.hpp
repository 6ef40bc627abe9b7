#pragma once

// The way to a telnet host over the routes SSH servers are reached by: a proxy, or jump hosts
// taken from the pool (logged in when they are not live, their questions passed to the tab).

#include <memory>

#include "session/remote/route.hpp"
#include "telnet/session.hpp"

namespace tarnwick::session {

// None for a direct route (the telnet session then connects by itself). The jump hosts leased
// on the way stay held by the session until it ends.
telnet::Reach telnet_reach(std::unique_ptr<Upstream> upstream, pool::Pool pool, ssh::KnownHosts kh);

}  // namespace tarnwick::session
