#pragma once

// What the program and its SVG helper say to each other: the helper reads the document from
// standard input to its end and answers on standard output with a head (the magic, then the
// kind: 0 for a picture, else 1 + the ErrorKind; width, height and the length of the detail
// that follows, each a native 32-bit word, both ends being one machine), the detail, and for a
// picture its straight RGBA rows.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnwick::picture::svg::wire {

inline constexpr std::array<char, 4> kMagic{'T', 'W', 'S', 'V'};
inline constexpr std::size_t kHead = 4 + 4 * 4;
inline constexpr std::uint32_t kLongestDetail = 4096;
// Past this a document is not read by the helper: the largest remote file the viewer reads.
inline constexpr std::size_t kLongestDocument = std::size_t{50} << 20;

inline void put_word(std::string& out, std::uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

inline bool write_all(int fd, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

}  // namespace tarnwick::picture::svg::wire
