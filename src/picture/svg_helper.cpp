// The helper's side of svg_apart.hpp: limits first, then the document, then the answer.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "picture/svg.hpp"
#include "picture/svg_apart.hpp"
#include "picture/svg_wire.hpp"

namespace tarnwick::picture::svg {

namespace {

using namespace wire;

std::uint64_t number(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno || end == text || *end) return 0;
  return v;
}

void limit(int resource, rlim_t value) {
  rlimit r{value, value};
  ::setrlimit(resource, &r);
}

int answer(const base::Result<Rgba, Error>& drawn) {
  std::string head(kMagic.begin(), kMagic.end());
  if (!drawn) {
    const std::string& d = drawn.error().detail;
    const std::string detail = d.substr(0, kLongestDetail);
    put_word(head, std::uint32_t(drawn.error().kind) + 1);
    put_word(head, 0);
    put_word(head, 0);
    put_word(head, std::uint32_t(detail.size()));
    head += detail;
    return write_all(1, head.data(), head.size()) ? 0 : 1;
  }
  put_word(head, 0);
  put_word(head, std::uint32_t(drawn->width));
  put_word(head, std::uint32_t(drawn->height));
  put_word(head, 0);
  if (!write_all(1, head.data(), head.size())) return 1;
  return write_all(1, drawn->pixels.data(), drawn->pixels.size()) ? 0 : 1;
}

}  // namespace

int helper_main(int argc, char** argv) {
  Options options;
  std::uint64_t memory_mib = kHelperMemoryMiB, seconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a(argv[i]);
    const auto eq = a.find('=');
    if (eq == std::string_view::npos) return 2;
    const auto key = a.substr(0, eq);
    const std::uint64_t v = number(argv[i] + eq + 1);
    if (key == "largest" && v > 0)
      options.largest_side = std::uint32_t(std::min<std::uint64_t>(v, kLargestSide));
    else if (key == "square" && v > 0)
      options.square = std::uint32_t(std::min<std::uint64_t>(v, kLargestSide));
    else if (key == "inner")
      options.inner_pixels = v;
    else if (key == "memory" && v > 0)
      memory_mib = v;
    else if (key == "seconds")
      seconds = v;
  }
  // The address space is what is capped, and glibc reserves 64 MiB of it for each thread's
  // arena, rayon starts a thread for each processor: unbounded, a 15-core machine needs over
  // 1 GiB for what takes 280 MiB resident. Two arenas and two drawing threads need 384 MiB.
  ::mallopt(M_ARENA_MAX, 2);
  ::setenv("RAYON_NUM_THREADS", "2", 1);
  // Before a byte of the document is read: a crash leaves no core, the address space and the
  // processor time are capped (the caller's clock kills it sooner; this holds if it cannot).
  limit(RLIMIT_CORE, 0);
  limit(RLIMIT_AS, rlim_t(memory_mib) << 20);
  if (seconds) limit(RLIMIT_CPU, rlim_t(seconds + 1));

  std::string document;
  char buf[65536];
  for (;;) {
    const ssize_t r = ::read(0, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return 1;
    if (r == 0) break;
    if (document.size() + std::size_t(r) > kLongestDocument) return 3;
    document.append(buf, std::size_t(r));
  }
  try {
    return answer(render(document, options));
  } catch (const std::bad_alloc&) {
    return answer(base::err(Error{ErrorKind::MemoryLimit, std::to_string(memory_mib)}));
  }
}

}  // namespace tarnwick::picture::svg
