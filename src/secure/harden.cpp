#include "secure/harden.hpp"

#include <sys/prctl.h>
#include <sys/resource.h>

#include "base/child_limits.hpp"

namespace tarnwick::secure {

namespace {

int set_no_core_files() {
  // The hard limit stays: lowered, it could never be raised again for the shells and tools the
  // program starts, which get back the limit it started with.
  base::child_limits::record_started();
  rlimit started{};
  if (::getrlimit(RLIMIT_CORE, &started) != 0) return -1;
  rlimit none{0, started.rlim_max};
  return ::setrlimit(RLIMIT_CORE, &none);
}

int set_not_dumpable() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace

HardeningCalls system_hardening_calls() { return {&set_no_core_files, &set_not_dumpable}; }

bool harden_process(const HardeningCalls& calls) {
  const bool cores_off = calls.no_core_files() == 0;
  const bool undumpable = calls.not_dumpable() == 0;
  return cores_off && undumpable;
}

bool harden_process() { return harden_process(system_hardening_calls()); }

bool on_session_lock(std::function<void()> callback) {
  callback = nullptr;
  return false;
}

}  // namespace tarnwick::secure
