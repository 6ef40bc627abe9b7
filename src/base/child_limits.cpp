/*
 * Switches this process's core-file limit between a lowered value and the one recorded at start.
 * Until a limit is recorded, lending does nothing.
 */
#include "base/child_limits.hpp"

#include <atomic>
#include <mutex>

namespace tarnwick::base::child_limits {

namespace {

rlimit g_started{};
std::atomic<bool> g_recorded{false};
std::mutex g_lent_mutex;
int g_lent = 0;

// The process's own limit while nothing is lent: no core file, the hard limit kept.
void lower() {
  // Keeping the hard limit matters: an unprivileged process cannot raise it again.
  rlimit own{0, g_started.rlim_max};
  (void)::setrlimit(RLIMIT_CORE, &own);
}

}  // namespace

void record_started() {
  if (g_recorded.load()) return;
  if (::getrlimit(RLIMIT_CORE, &g_started) != 0) return;
  // Set last, so whoever reads true also sees the filled limit.
  g_recorded.store(true);
}

const rlimit* started() { return g_recorded.load() ? &g_started : nullptr; }

void restore_in_child() noexcept {
  if (g_recorded.load(std::memory_order_relaxed)) (void)::setrlimit(RLIMIT_CORE, &g_started);
}

Lent::Lent() {
  if (!g_recorded.load()) return;
  std::lock_guard lock(g_lent_mutex);
  // Only the outermost loan changes the limit; overlapping ones just count.
  if (g_lent++ == 0) (void)::setrlimit(RLIMIT_CORE, &g_started);
}

Lent::~Lent() {
  if (!g_recorded.load()) return;
  std::lock_guard lock(g_lent_mutex);
  if (--g_lent == 0) lower();
}

}  // namespace tarnwick::base::child_limits
