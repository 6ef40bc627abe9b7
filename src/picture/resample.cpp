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

// Weights are whole numbers of 1/2^14: the sums stay in 32 bits (255 × 2^14 × the few taps a
// lobe has), and whole-number arithmetic is what makes the passes cheap.
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

// The source pixels one output pixel reads along an axis, and how much each counts.
struct Taps {
  int first = 0;
  std::vector<std::int32_t> weights;  // summing to kOne
};

std::vector<Taps> taps_for(int in, int out, Filter filter) {
  const float ratio = static_cast<float>(in) / static_cast<float>(out);
  // Shrinking spreads the filter over the source pixels each output pixel covers.
  const float widen = std::max(ratio, 1.0f);
  const float radius = (filter == Filter::Triangle ? 1.0f : 3.0f) * widen;
  std::vector<Taps> all(static_cast<std::size_t>(out));
  std::vector<float> w;
  for (int i = 0; i < out; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) * ratio;
    int lo = std::max(0, static_cast<int>(std::floor(centre - radius)));
    int hi = std::min(in - 1, static_cast<int>(std::ceil(centre + radius)));
    w.clear();
    float total = 0;
    for (int j = lo; j <= hi; ++j) {
      const float x = (static_cast<float>(j) + 0.5f - centre) / widen;
      w.push_back(filter == Filter::Triangle ? triangle(x) : lanczos3(x));
      total += w.back();
    }
    Taps& t = all[static_cast<std::size_t>(i)];
    if (total == 0) {
      // Nothing under the filter (a tiny source): the nearest pixel stands in.
      t.first = std::clamp(static_cast<int>(centre), 0, in - 1);
      t.weights.assign(1, kOne);
      continue;
    }
    // The ends of the window where the filter is zero cost a multiplication each and add nothing.
    std::size_t a = 0, b = w.size();
    while (a + 1 < b && w[a] == 0) ++a;
    while (b > a + 1 && w[b - 1] == 0) --b;
    t.first = lo + static_cast<int>(a);
    std::int32_t sum = 0;
    std::size_t largest = a;
    for (std::size_t k = a; k < b; ++k) {
      const auto q = static_cast<std::int32_t>(std::lround(w[k] / total * kOne));
      t.weights.push_back(q);
      sum += q;
      if (std::fabs(w[k]) > std::fabs(w[largest])) largest = k;
    }
    // Rounding each weight may miss the whole by a little: the largest takes the difference, so
    // a flat colour comes out exactly as it went in.
    t.weights[largest - a] += kOne - sum;
  }
  return all;
}

std::uint8_t to_byte(std::int32_t acc) {
  return static_cast<std::uint8_t>(std::clamp((acc + kOne / 2) >> kShift, 0, 255));
}

// Along the rows, to `w` pixels a row: each output pixel reads its own few taps.
Rgba rows_to(View source, int w, Filter filter) {
  const auto across = taps_for(source.width, w, filter);
  Rgba out(w, source.height);
  for (int y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.at(0, y);
    std::uint8_t* o = out.at(0, y);
    for (int x = 0; x < w; ++x) {
      const Taps& t = across[static_cast<std::size_t>(x)];
      std::int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
      const std::uint8_t* p = row + static_cast<std::size_t>(t.first) * 4;
      for (std::int32_t k : t.weights) {
        a0 += k * p[0], a1 += k * p[1], a2 += k * p[2], a3 += k * p[3];
        p += 4;
      }
      o[0] = to_byte(a0), o[1] = to_byte(a1), o[2] = to_byte(a2), o[3] = to_byte(a3);
      o += 4;
    }
  }
  return out;
}

// Along the columns, to `h` rows: whole rows are weighed and added, which the compiler turns
// into vector instructions.
Rgba columns_to(View source, int h, Filter filter) {
  const auto down = taps_for(source.height, h, filter);
  Rgba out(source.width, h);
  const std::size_t n = static_cast<std::size_t>(source.width) * 4;
  std::vector<std::int32_t> acc(n);
  std::int32_t* a = acc.data();
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    const Taps& t = down[static_cast<std::size_t>(y)];
    for (std::size_t j = 0; j < t.weights.size(); ++j) {
      const std::int32_t k = t.weights[j];
      const std::uint8_t* row = source.at(0, t.first + static_cast<int>(j));
      for (std::size_t i = 0; i < n; ++i) a[i] += k * row[i];
    }
    std::uint8_t* o = out.at(0, y);
    for (std::size_t i = 0; i < n; ++i) o[i] = to_byte(a[i]);
  }
  return out;
}

}  // namespace

Rgba resize(View source, int w, int h, Filter filter) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (source.empty()) return Rgba(w, h);
  if (w == source.width && h == source.height) {
    Rgba copy(w, h);
    std::copy_n(source.data, copy.pixels.size(), copy.pixels.data());
    return copy;
  }
  // The row pass costs the more per pixel, so it runs on the shorter of the two pictures: after
  // the columns when those shrink, before them when they grow. A side that keeps its length
  // needs no pass; the pass between keeps bytes.
  if (h <= source.height) {
    if (h == source.height) return rows_to(source, w, filter);
    Rgba tall = columns_to(source, h, filter);
    return w == source.width ? tall : rows_to(tall.view(), w, filter);
  }
  if (w == source.width) return columns_to(source, h, filter);
  return columns_to(rows_to(source, w, filter).view(), h, filter);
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
