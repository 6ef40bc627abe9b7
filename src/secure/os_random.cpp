/*
 * Fills buffers from the kernel's random source and overwrites memory that held secrets.
 */
#include "secure/os_random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarnwick::secure {

void os_random(std::span<std::uint8_t> out) noexcept {
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      // A signal interrupted the call, which is no failure: ask again.
      if (errno == EINTR) continue;
      std::fprintf(stderr, "OS random source: %s\n", std::strerror(errno));
      std::abort();
    }
    // The kernel may deliver fewer bytes than asked for; the loop then requests the rest.
    done += static_cast<std::size_t>(n);
  }
}

void volatile_wipe(void* p, std::size_t n) noexcept {
  volatile std::uint8_t* b = static_cast<volatile std::uint8_t*>(p);
  for (std::size_t i = 0; i < n; ++i) b[i] = 0;
}

}  // namespace tarnwick::secure
