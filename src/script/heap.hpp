#pragma once

// The allocator of a run's QuickJS runtime: the library's own accounting and memory limit, with
// a way for tests to make an allocation fail wherever they choose.

#include <quickjs.h>

#include <cstdint>
#include <memory>

#include "script/fault.hpp"

namespace tarnwick::script::detail {

struct Heap {
  std::shared_ptr<AllocationFault> fault;  // tests only; null in the program
  bool counting = false;                   // the fault counts from the context's making on
  std::uint64_t count = 0;
  // The limit refused an allocation during the run (the run may have carried on).
  bool refused = false;

  void arm() { counting = fault != nullptr; }
};

// For JS_NewRuntime2 with a `Heap` as its opaque value.
extern const JSMallocFunctions HEAP_FUNCTIONS;

}  // namespace tarnwick::script::detail
