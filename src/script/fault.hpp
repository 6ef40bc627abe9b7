#pragma once

// For tests: an allocation of the next run's script runtime that fails, to show what an
// allocation failing at any point of a script does to the run and to the program.

#include <atomic>
#include <cstdint>
#include <memory>

namespace tarnwick::script {

struct AllocationFault {
  // The allocation that fails, from 1, counted from the moment the run's context exists: a
  // script reaches nothing earlier, and the limit is far above what a context takes.
  std::uint64_t at = 1;
  // false: the memory limit drops to what is in use at that allocation, as if the script had
  // reached its limit there; later ones fail too until memory is freed. true: only that one.
  bool once = false;

  std::atomic<bool> reached{false};  // the run came to that allocation
};

// The next run started (and only that one) gets `fault`.
void fault_next_run(std::shared_ptr<AllocationFault> fault);

}  // namespace tarnwick::script
