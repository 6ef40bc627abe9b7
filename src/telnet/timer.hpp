#pragma once

// One thread ("telnet-timer") for the answer timers of every telnet session: a session task
// never sleeps on the SSH runtime, it asks to be called back instead.

#include <chrono>
#include <functional>

namespace tarnwick::telnet {

// Calls `fn` on the timer thread once `at` has passed. There is no cancel: a callback that is no
// longer wanted finds that out itself (sessions check their own deadline), so keep it short.
void call_at(std::chrono::steady_clock::time_point at, std::function<void()> fn);

}  // namespace tarnwick::telnet
