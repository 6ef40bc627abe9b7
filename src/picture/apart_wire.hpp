#pragma once

// What the program and a picture helper say to each other: the helper reads its input from
// standard input to its end and answers on standard output with a head (the magic, then the
// kind: 0 for a picture, else the helper's own error; width, height and the length of the
// detail that follows, each a native 32-bit word, both ends being one machine), the detail,
// and for a picture its straight RGBA rows.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnwick::picture::apart::wire {

inline constexpr std::array<char, 4> kMagic{'T', 'W', 'S', 'V'};
inline constexpr std::size_t kHead = 4 + 4 * 4;
inline constexpr std::uint32_t kLongestDetail = 4096;
// Past this an input is not read by a helper: the largest remote file the viewer reads.
inline constexpr std::size_t kLongestInput = std::size_t{50} << 20;

}  // namespace tarnwick::picture::apart::wire
