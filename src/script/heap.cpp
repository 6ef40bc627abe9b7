#include "script/heap.hpp"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>

namespace tarnwick::script::detail {
namespace {

// What QuickJS's default allocator counts per block on Linux, so that the limit a manifest
// names means the same as with the library's own allocator.
constexpr std::size_t OVERHEAD = 8;

Heap& heap_of(JSMallocState* s) { return *static_cast<Heap*>(s->opaque); }

// False when a test's fault makes this allocation fail.
bool passes(JSMallocState* s) {
  Heap& h = heap_of(s);
  // The runtime lifts its limit on purpose while it makes its out-of-memory error: a limit
  // never refuses that, so neither does the fault.
  if (!h.counting || s->malloc_limit == SIZE_MAX || ++h.count != h.fault->at) return true;
  h.fault->reached.store(true);
  if (h.fault->once) return false;
  s->malloc_limit = s->malloc_size;
  return true;
}

// Why an allocation failed: QuickJS's callers cannot tell.
void* refuse(JSMallocState* s) {
  heap_of(s).refused = true;
  return nullptr;
}

void* heap_malloc(JSMallocState* s, std::size_t size) {
  if (!passes(s) || s->malloc_size + size > s->malloc_limit) return refuse(s);
  void* p = std::malloc(size);
  if (!p) return nullptr;
  ++s->malloc_count;
  s->malloc_size += malloc_usable_size(p) + OVERHEAD;
  return p;
}

void heap_free(JSMallocState* s, void* p) {
  if (!p) return;
  --s->malloc_count;
  s->malloc_size -= malloc_usable_size(p) + OVERHEAD;
  std::free(p);
}

void* heap_realloc(JSMallocState* s, void* p, std::size_t size) {
  if (!p) return size == 0 ? nullptr : heap_malloc(s, size);
  if (size == 0) {
    heap_free(s, p);
    return nullptr;
  }
  const std::size_t old = malloc_usable_size(p);
  if (!passes(s) || s->malloc_size + size - old > s->malloc_limit) return refuse(s);
  void* q = std::realloc(p, size);
  if (!q) return nullptr;
  s->malloc_size += malloc_usable_size(q) - old;
  return q;
}

std::size_t heap_usable_size(const void* p) { return malloc_usable_size(const_cast<void*>(p)); }

}  // namespace

const JSMallocFunctions HEAP_FUNCTIONS = {heap_malloc, heap_free, heap_realloc, heap_usable_size};

}  // namespace tarnwick::script::detail
