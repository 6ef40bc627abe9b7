// The helper's side of svg_apart.hpp: limits first, then the document, then the answer.

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "picture/apart.hpp"
#include "picture/apart_wire.hpp"
#include "picture/svg.hpp"
#include "picture/svg_apart.hpp"

namespace tarnwick::picture::svg {

namespace {

std::uint64_t number(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno || end == text || *end) return 0;
  return v;
}

int answer(const base::Result<Rgba, Error>& drawn) {
  if (!drawn)
    return apart::answer_error(std::uint32_t(drawn.error().kind) + 1, drawn.error().detail) ? 0 : 1;
  return apart::answer_picture(std::uint32_t(drawn->width), std::uint32_t(drawn->height), {},
                               drawn->pixels.data())
             ? 0
             : 1;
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
  // rayon starts a drawing thread for each processor, each with an arena: unbounded, a 15-core
  // machine needs over 1 GiB of address space for what takes 280 MiB resident. Two arenas and
  // two drawing threads need 384 MiB.
  ::setenv("RAYON_NUM_THREADS", "2", 1);
  apart::limit_self(memory_mib, seconds);

  std::string document;
  if (!apart::read_input(document, apart::wire::kLongestInput)) return 3;
  try {
    return answer(render(document, options));
  } catch (const std::bad_alloc&) {
    return answer(base::err(Error{ErrorKind::MemoryLimit, std::to_string(memory_mib)}));
  }
}

}  // namespace tarnwick::picture::svg
