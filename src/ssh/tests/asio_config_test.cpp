// asio's allocator functions are inline: every unit of the program must build them alike, or the
// linker keeps one unit's allocation and another's release (operator new freed with free).
#include <gtest/gtest.h>

#include <cstdlib>

#include <asio/detail/memory.hpp>

namespace tarnwick::ssh::test {

bool aligned_alloc_seen_first();

TEST(AsioConfig, AllocatorIsTheSameWhateverComesFirst) {
#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
  const bool after_standard_headers = true;
#else
  const bool after_standard_headers = false;
#endif
  EXPECT_EQ(aligned_alloc_seen_first(), after_standard_headers);
}

}  // namespace tarnwick::ssh::test
