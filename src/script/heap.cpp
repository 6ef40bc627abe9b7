#include "script/heap.hpp"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>

namespace tarnwick::script::detail {
namespace {

// What QuickJS's default allocator counts per block on Linux, so that the limit a manifest
// names means the same as with the library's own allocator. Our own header is not counted: the
// limit is about what the script makes the engine hold, not about our bookkeeping.
constexpr std::size_t OVERHEAD = 8;
constexpr std::size_t HEADER = sizeof(Block);
static_assert(HEADER % alignof(std::max_align_t) == 0);

Heap& heap_of(JSMallocState* s) { return *static_cast<Heap*>(s->opaque); }

Block* block_of(const void* p) {
  return reinterpret_cast<Block*>(static_cast<char*>(const_cast<void*>(p)) - HEADER);
}
void* user_of(Block* b) { return reinterpret_cast<char*>(b) + HEADER; }
// What the engine may use of a block.
std::size_t usable(Block* b) { return malloc_usable_size(b) - HEADER; }

void link(Heap& h, Block* b) {
  b->prev = nullptr;
  b->next = h.blocks;
  if (h.blocks) h.blocks->prev = b;
  h.blocks = b;
}

void unlink(Heap& h, Block* b) {
  (b->prev ? b->prev->next : h.blocks) = b->next;
  if (b->next) b->next->prev = b->prev;
}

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

// Whether `more` bytes fit under the limit; the limit may be SIZE_MAX, so no sum may wrap.
bool fits(JSMallocState* s, std::size_t more) {
  return s->malloc_size <= s->malloc_limit && more <= s->malloc_limit - s->malloc_size;
}

void* heap_malloc(JSMallocState* s, std::size_t size) {
  if (!passes(s) || !fits(s, size)) return refuse(s);
  if (size > SIZE_MAX - HEADER) return nullptr;
  auto* b = static_cast<Block*>(std::malloc(size + HEADER));
  if (!b) return nullptr;
  link(heap_of(s), b);
  ++s->malloc_count;
  s->malloc_size += usable(b) + OVERHEAD;
  return user_of(b);
}

void heap_free(JSMallocState* s, void* p) {
  if (!p) return;
  Block* b = block_of(p);
  unlink(heap_of(s), b);
  --s->malloc_count;
  s->malloc_size -= usable(b) + OVERHEAD;
  std::free(b);
}

void* heap_realloc(JSMallocState* s, void* p, std::size_t size) {
  if (!p) return size == 0 ? nullptr : heap_malloc(s, size);
  if (size == 0) {
    heap_free(s, p);
    return nullptr;
  }
  Block* b = block_of(p);
  const std::size_t old = usable(b);
  if (!passes(s) || (size > old && !fits(s, size - old))) return refuse(s);
  if (size > SIZE_MAX - HEADER) return nullptr;
  auto* q = static_cast<Block*>(std::realloc(b, size + HEADER));
  if (!q) return nullptr;
  // The links moved with the block; its neighbours still point where it was.
  Heap& h = heap_of(s);
  (q->prev ? q->prev->next : h.blocks) = q;
  if (q->next) q->next->prev = q;
  s->malloc_size = s->malloc_size - old + usable(q);
  return user_of(q);
}

std::size_t heap_usable_size(const void* p) { return p ? usable(block_of(p)) : 0; }

}  // namespace

std::size_t Heap::release() {
  std::size_t bytes = 0;
  while (blocks) {
    Block* b = blocks;
    blocks = b->next;
    bytes += usable(b);
    std::free(b);
  }
  return bytes;
}

const JSMallocFunctions HEAP_FUNCTIONS = {heap_malloc, heap_free, heap_realloc, heap_usable_size};

}  // namespace tarnwick::script::detail
