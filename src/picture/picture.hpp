#pragma once

// An 8-bit RGBA picture in row order, and the pixel work the background loader and the icon crop
// share: resampling with a triangle or a Lanczos-3 filter, a Gaussian blur made of three box
// passes per axis, and the mean colour. Plain buffers, safe on any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick::picture {

// Rows of `width` × 4 bytes one after the other in a buffer held elsewhere (a decoder's
// picture, say): the pixel work reads and writes it where it lies, without a copy.
template <class Byte>
struct Pixels {
  Byte* data = nullptr;
  int width = 0, height = 0;

  bool empty() const { return data == nullptr || width <= 0 || height <= 0; }
  Byte* at(int x, int y) const {
    return data + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                      4;
  }
  operator Pixels<const std::uint8_t>() const { return {data, width, height}; }
};
using View = Pixels<const std::uint8_t>;
using Span = Pixels<std::uint8_t>;

struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 4, red first, straight alpha

  Rgba() = default;
  Rgba(int w, int h);
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  View view() const { return {pixels.data(), width, height}; }
  Span span() { return {pixels.data(), width, height}; }
  void fill(std::array<std::uint8_t, 4> rgba);
};

enum class Filter : std::uint8_t { Triangle, Lanczos3 };

// `source` resampled to w × h (each at least 1). Shrinking widens the filter by the factor, so
// every source pixel counts; a size equal to the source's returns a copy.
Rgba resize(View source, int w, int h, Filter filter);
inline Rgba resize(const Rgba& source, int w, int h, Filter filter) {
  return resize(source.view(), w, h, filter);
}
// The w × h rectangle at (x, y) of `source` (kept inside it) resampled to n × n.
Rgba cut(const Rgba& source, int x, int y, int w, int h, int n, Filter filter);

// The widths of the three box blurs that together come closest to a Gaussian of `sigma`: odd
// widths, the narrower ones first.
std::array<int, 3> box_widths(float sigma);
// Blurs in place, all four channels; positions beyond an edge repeat the edge pixel. The channels
// are blurred alike, so the order of the bytes in a pixel does not matter.
void gaussian_blur(Span picture, float sigma);
inline void gaussian_blur(Rgba& picture, float sigma) { gaussian_blur(picture.span(), sigma); }

// The mean red, green and blue of about 4096 pixels spread over the picture, as 0xRRGGBBFF
// (of the first three bytes of each pixel, in their order, for a picture in another order).
std::uint32_t mean_color(View picture);
inline std::uint32_t mean_color(const Rgba& picture) { return mean_color(picture.view()); }
// Red and blue change places in every pixel (RGBA to BGRA and back).
void swap_red_blue(Rgba& picture);

}  // namespace tarnwick::picture
