#include <algorithm>
#include <cmath>
#include <numbers>

#include "picture/picture.hpp"

namespace tarnwick::picture {

namespace {

float triangle(float x) { return std::max(0.0f, 1.0f - std::fabs(x)); }

float sinc(float x) {
  if (std::fabs(x) < 1e-6f) return 1.0f;
  const float px = std::numbers::pi_v<float> * x;
  return std::sin(px) / px;
}

float lanczos3(float x) { return std::fabs(x) < 3.0f ? sinc(x) * sinc(x / 3.0f) : 0.0f; }

// The source pixels one output pixel reads along an axis, and how much each counts.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Taps> taps_for(int in, int out, Filter filter) {
  const float ratio = static_cast<float>(in) / static_cast<float>(out);
  // Shrinking spreads the filter over the source pixels each output pixel covers.
  const float widen = std::max(ratio, 1.0f);
  const float radius = (filter == Filter::Triangle ? 1.0f : 3.0f) * widen;
  std::vector<Taps> all(static_cast<std::size_t>(out));
  for (int i = 0; i < out; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) * ratio;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - radius)));
    const int hi = std::min(in - 1, static_cast<int>(std::ceil(centre + radius)));
    Taps& t = all[static_cast<std::size_t>(i)];
    t.first = lo;
    float total = 0;
    for (int j = lo; j <= hi; ++j) {
      const float x = (static_cast<float>(j) + 0.5f - centre) / widen;
      const float w = filter == Filter::Triangle ? triangle(x) : lanczos3(x);
      t.weights.push_back(w);
      total += w;
    }
    if (total == 0) {
      // Nothing under the filter (a tiny source): the nearest pixel stands in.
      t.first = std::clamp(static_cast<int>(centre), 0, in - 1);
      t.weights.assign(1, 1.0f);
      total = 1;
    }
    for (float& w : t.weights) w /= total;
  }
  return all;
}

std::uint8_t to_byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

Rgba resize(const Rgba& source, int w, int h, Filter filter) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (source.empty()) return Rgba(w, h);
  if (w == source.width && h == source.height) return source;

  // Rows first (to the new width), then columns; the pass between keeps bytes.
  const auto across = taps_for(source.width, w, filter);
  Rgba wide(w, source.height);
  for (int y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.at(0, y);
    std::uint8_t* out = wide.at(0, y);
    for (int x = 0; x < w; ++x) {
      const Taps& t = across[static_cast<std::size_t>(x)];
      float acc[4] = {0, 0, 0, 0};
      const std::uint8_t* p = row + static_cast<std::size_t>(t.first) * 4;
      for (float k : t.weights) {
        acc[0] += k * p[0], acc[1] += k * p[1], acc[2] += k * p[2], acc[3] += k * p[3];
        p += 4;
      }
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = to_byte(acc[c]);
    }
  }

  const auto down = taps_for(source.height, h, filter);
  Rgba result(w, h);
  std::vector<float> acc(static_cast<std::size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    const Taps& t = down[static_cast<std::size_t>(y)];
    for (std::size_t j = 0; j < t.weights.size(); ++j) {
      const float k = t.weights[j];
      const std::uint8_t* row = wide.at(0, t.first + static_cast<int>(j));
      for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += k * row[i];
    }
    std::uint8_t* out = result.at(0, y);
    for (std::size_t i = 0; i < acc.size(); ++i) out[i] = to_byte(acc[i]);
  }
  return result;
}

Rgba cut(const Rgba& source, int x, int y, int w, int h, int n, Filter filter) {
  x = std::clamp(x, 0, std::max(source.width - 1, 0));
  y = std::clamp(y, 0, std::max(source.height - 1, 0));
  w = std::clamp(w, 1, std::max(source.width - x, 1));
  h = std::clamp(h, 1, std::max(source.height - y, 1));
  Rgba part(w, h);
  if (!source.empty()) {
    for (int row = 0; row < h; ++row)
      std::copy_n(source.at(x, y + row), static_cast<std::size_t>(w) * 4, part.at(0, row));
  }
  return resize(part, n, n, filter);
}

}  // namespace tarnwick::picture
