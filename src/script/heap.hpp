#pragma once

// The allocator of a run's QuickJS runtime: the library's own accounting and memory limit, with
// a way for tests to make an allocation fail wherever they choose.

#include <quickjs.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "script/fault.hpp"

namespace tarnwick::script::detail {

// Links each block the runtime holds into its heap, so that what QuickJS loses track of (a
// block it dropped when an allocation failed half way through something) can still be freed.
// Its size keeps the engine's part of a block aligned as malloc's own.
struct alignas(std::max_align_t) Block {
  Block* prev;
  Block* next;
};

struct Heap {
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  std::shared_ptr<AllocationFault> fault;  // tests only; null in the program
  bool counting = false;                   // the fault counts from the context's making on
  std::uint64_t count = 0;
  // The limit refused an allocation during the run (the run may have carried on).
  bool refused = false;
  Block* blocks = nullptr;  // every block the runtime holds, newest first

  void arm() { counting = fault != nullptr; }
  // Frees every block still held, once the runtime is gone; the bytes the engine had of them.
  std::size_t release();
};

// For JS_NewRuntime2 with a `Heap` as its opaque value.
extern const JSMallocFunctions HEAP_FUNCTIONS;

}  // namespace tarnwick::script::detail
