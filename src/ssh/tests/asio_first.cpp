// A unit whose first include is asio, as the library's precompiled header has it: asio reads
// its configuration before any standard header has defined what it looks for.
#include <asio/detail/memory.hpp>

namespace tarnwick::ssh::test {

bool aligned_alloc_seen_first() {
#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
  return true;
#else
  return false;
#endif
}

}  // namespace tarnwick::ssh::test
