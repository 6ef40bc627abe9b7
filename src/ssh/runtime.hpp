#pragma once

// The process-wide SSH runtime: two threads named "tarnwick-ssh" that run every connection,
// created on first use and never shut down.

#include <functional>

namespace tarnwick::ssh {

// Starts the runtime if it is not running yet.
void ensure_runtime();
// Runs `fn` on the runtime, detached.
void spawn(std::function<void()> fn);

}  // namespace tarnwick::ssh
