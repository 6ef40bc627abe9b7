/*
 * Armed faults sit in a per-thread list in arming order: fail appends, take serves the first entry
 * for its call, and the flag tells check when the list is empty.
 */
#include "vt/engine/fault.hpp"

#include <vector>

namespace tarnwick::vt::engine::fault {
namespace {

struct Armed {
  Call call;
  Status status;
  uint32_t skip;
};

thread_local std::vector<Armed> g_armed;

}  // namespace

namespace detail {
thread_local bool armed = false;

Status take(Call call) {
  for (size_t i = 0; i < g_armed.size(); ++i) {
    Armed& a = g_armed[i];
    if (a.call != call) continue;
    // With skip 2, two runs return ok and the third fails.
    if (a.skip > 0) {
      --a.skip;
      return Status::ok;
    }
    Status s = a.status;
    g_armed.erase(g_armed.begin() + static_cast<std::ptrdiff_t>(i));
    armed = !g_armed.empty();
    return s;
  }
  return Status::ok;
}
}  // namespace detail

void fail(Call call, Status status, uint32_t skip) {
  g_armed.push_back(Armed{call, status, skip});
  detail::armed = true;
}

void clear() {
  g_armed.clear();
  detail::armed = false;
}

}  // namespace tarnwick::vt::engine::fault
