/*
 * Allocates and fills RGBA buffers, averages their colour and swaps their channels, stepping
 * through the pixels four bytes at a time.
 */
#include "picture/picture.hpp"

#include <algorithm>
#include <cmath>

namespace tarnwick::picture {

// The members are initialised in declaration order, so the buffer is sized from the clamped sides;
// a negative side gives an empty picture.
Rgba::Rgba(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

void Rgba::fill(std::array<std::uint8_t, 4> rgba) {
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    std::copy(rgba.begin(), rgba.end(), &pixels[i]);
}

std::uint32_t mean_color(View picture) {
  // 32 bits as in the file format's own tools: a picture past that has been shrunk long before.
  if (picture.empty()) return 0x000000FFu;
  const std::uint32_t n =
      static_cast<std::uint32_t>(picture.width) * static_cast<std::uint32_t>(picture.height);
  // Whole-number division makes the sample count vary: 8191 pixels give step 1 and 8191 samples,
  // 8192 give step 2 and 4096.
  const std::uint32_t step = std::max<std::uint32_t>(n / 4096, 1);
  std::uint64_t sum[3] = {0, 0, 0};
  std::uint64_t seen = 0;
  for (std::uint32_t i = 0; i < n; i += step) {
    const std::uint8_t* p = picture.data + static_cast<std::size_t>(i) * 4;
    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
    ++seen;
  }
  // Avoids dividing by zero when the 32-bit product wraps to 0, as for 65536 × 65536.
  seen = std::max<std::uint64_t>(seen, 1);
  const auto r = static_cast<std::uint32_t>(sum[0] / seen);
  const auto g = static_cast<std::uint32_t>(sum[1] / seen);
  const auto b = static_cast<std::uint32_t>(sum[2] / seen);
  return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

void swap_red_blue(Rgba& picture) {
  for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4)
    std::swap(picture.pixels[i], picture.pixels[i + 2]);
}

}  // namespace tarnwick::picture
