#pragma once

// What the side-by-side benches share: the best of three runs with the machine's load beside
// it, the ratio lines they end with, and stopping the peers they started (by pid) also when
// the run is interrupted.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace tarnwick::bench {

// The 1, 5 and 15 minute load averages, as uptime prints them.
inline std::string load() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

struct Best {
  double seconds = 1e300;
  std::string load;  // at the best run
};

// `prepare` is untimed, `work` is timed, `check` (untimed) throws when the result is wrong.
inline Best best_of(int runs, const std::function<void()>& prepare,
                    const std::function<void()>& work, const std::function<void()>& check = {}) {
  Best best;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    auto start = std::chrono::steady_clock::now();
    work();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best.seconds) best = {s, load()};
    if (check) check();
  }
  return best;
}

// "| name | 1.23 s | 456.7 MB/s | load |"; `bytes` 0 leaves the rate out.
inline void print_row(const std::string& name, const Best& b, double bytes) {
  if (bytes > 0)
    std::printf("| %s | %.3f s | %.1f MB/s | %s |\n", name.c_str(), b.seconds,
                bytes / b.seconds / 1e6, b.load.c_str());
  else
    std::printf("| %s | %.3f s | | %s |\n", name.c_str(), b.seconds, b.load.c_str());
  std::fflush(stdout);
}

// Peers this run started; an interrupted run stops them too.
class Started {
 public:
  static void add(pid_t pid) {
    for (auto& slot : pids())
      if (pid_t none = 0; slot.compare_exchange_strong(none, pid)) break;
    static bool once = [] {
      ::signal(SIGINT, on_signal);
      ::signal(SIGTERM, on_signal);
      ::signal(SIGHUP, on_signal);
      return true;
    }();
    (void)once;
  }
  // For a peer that ended (and was reaped): its pid may be given to another process.
  static void remove(pid_t pid) {
    for (auto& slot : pids())
      if (pid_t p = pid; slot.compare_exchange_strong(p, 0)) break;
  }

 private:
  static std::atomic<pid_t> (&pids())[8] {
    static std::atomic<pid_t> p[8]{};
    return p;
  }
  static void on_signal(int sig) {
    for (auto& slot : pids())
      if (pid_t p = slot.load()) ::kill(p, SIGTERM);
    ::_exit(128 + sig);
  }
};

}  // namespace tarnwick::bench
