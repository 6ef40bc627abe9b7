#pragma once

// Keeps secrets out of crash dumps, and the (absent on Linux) hook for the desktop's session lock.

#include <functional>

namespace tarnwick::secure {

// The two system calls, replaceable so that a test can make either fail.
struct HardeningCalls {
  int (*no_core_files)();  // setrlimit(RLIMIT_CORE, 0/hard), the starting limit recorded
  int (*not_dumpable)();   // prctl(PR_SET_DUMPABLE, 0)
};
HardeningCalls system_hardening_calls();

// Turns off core files and marks the process not dumpable; true when both took effect. The second
// protection is applied even when the first fails. Call once at start before other threads run.
bool harden_process();
bool harden_process(const HardeningCalls& calls);

// Linux has no session-lock signal we listen to: the callback is dropped unused, and the answer
// false tells the caller not to rely on it.
bool on_session_lock(std::function<void()> callback);

}  // namespace tarnwick::secure
