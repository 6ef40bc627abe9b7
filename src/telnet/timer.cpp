#include "telnet/timer.hpp"

#include <condition_variable>
#include <map>
#include <mutex>

#include "base/log.hpp"
#include "base/thread.hpp"

namespace tarnwick::telnet {

namespace {

using Clock = std::chrono::steady_clock;

struct Timers {
  std::mutex mu;
  std::condition_variable cv;
  std::multimap<Clock::time_point, std::function<void()>> due;
  bool started = false;

  void run() {
    std::unique_lock lock(mu);
    for (;;) {
      if (due.empty()) {
        cv.wait(lock);
        continue;
      }
      auto first = due.begin()->first;
      if (Clock::now() < first) {
        cv.wait_until(lock, first);
        continue;
      }
      auto fn = std::move(due.begin()->second);
      due.erase(due.begin());
      lock.unlock();
      fn();
      lock.lock();
    }
  }
};

// Lives as long as the process, like the runtime the callbacks lead to.
Timers& timers() {
  static auto* t = new Timers;
  return *t;
}

}  // namespace

void call_at(Clock::time_point at, std::function<void()> fn) {
  auto& t = timers();
  std::lock_guard lock(t.mu);
  if (!t.started) {
    try {
      base::spawn("telnet-timer", [&t] { t.run(); }).detach();
      t.started = true;
    } catch (const std::system_error& e) {
      // Without the thread the prompt is still answered by the next chunk's step.
      log::error("telnet: cannot start the timer thread: {}", e.what());
      return;
    }
  }
  t.due.emplace(at, std::move(fn));
  t.cv.notify_one();
}

}  // namespace tarnwick::telnet
