#pragma once

// Name lookups for outgoing TCP connections.
//
// The system resolver blocks, so it runs on the pool for blocking work. The library's own
// asynchronous resolver is not used: it starts a private thread on first use, and a thread
// started from a runtime worker would carry the worker's name.

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "ssh/detail/runtime.hpp"

namespace tarnwick::ssh::detail {

struct Resolved {
  std::vector<asio::ip::tcp::endpoint> endpoints;
  std::error_code error;
};

// Blocks: call it through `off_runtime`.
Resolved resolve_blocking(const std::string& host, std::uint16_t port);

}  // namespace tarnwick::ssh::detail
