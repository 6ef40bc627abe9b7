#include <algorithm>
#include <cmath>

#include "picture/picture.hpp"

namespace tarnwick::picture {

namespace {

// The rounded means of every sum a box of `width` samples can reach: a look-up in place of a
// division per sample, which would cost more than the rest of the pass.
class Means {
 public:
  explicit Means(std::uint32_t width) : table_(255 * width + 1) {
    const std::uint32_t half = width / 2;
    for (std::uint32_t s = 0; s < table_.size(); ++s)
      table_[s] = static_cast<std::uint8_t>((s + half) / width);
  }
  std::uint8_t operator()(std::uint32_t sum) const { return table_[sum]; }

 private:
  std::vector<std::uint8_t> table_;
};

// Each sample becomes the rounded mean of the `2r + 1` samples centred on it along the rows;
// positions beyond the ends repeat the end pixel. A running sum makes the cost independent of r.
void box_rows(View from, Span to, int r, const Means& mean) {
  const int w = from.width;
  for (int y = 0; y < from.height; ++y) {
    const std::uint8_t* in = from.at(0, y);
    std::uint8_t* out = to.at(0, y);
    auto px = [&](int x) { return in + static_cast<std::size_t>(std::clamp(x, 0, w - 1)) * 4; };
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int i = -r; i <= r; ++i) {
      const std::uint8_t* p = px(i);
      s0 += p[0], s1 += p[1], s2 += p[2], s3 += p[3];
    }
    for (int x = 0; x < w; ++x) {
      std::uint8_t* o = out + static_cast<std::size_t>(x) * 4;
      o[0] = mean(s0), o[1] = mean(s1), o[2] = mean(s2), o[3] = mean(s3);
      const std::uint8_t* add = px(x + r + 1);
      const std::uint8_t* drop = px(x - r);
      s0 += add[0], s1 += add[1], s2 += add[2], s3 += add[3];
      s0 -= drop[0], s1 -= drop[1], s2 -= drop[2], s3 -= drop[3];
    }
  }
}

// The same along the columns, a whole row at a time so the memory is read in order.
void box_columns(View from, Span to, int r, const Means& mean, std::vector<std::uint32_t>& sums) {
  const int h = from.height;
  const std::size_t n = static_cast<std::size_t>(from.width) * 4;
  auto row = [&](int y) { return from.at(0, std::clamp(y, 0, h - 1)); };
  sums.assign(n, 0);
  for (int i = -r; i <= r; ++i) {
    const std::uint8_t* p = row(i);
    for (std::size_t k = 0; k < n; ++k) sums[k] += p[k];
  }
  std::uint32_t* sum = sums.data();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = to.at(0, y);
    for (std::size_t k = 0; k < n; ++k) out[k] = mean(sum[k]);
    const std::uint8_t* add = row(y + r + 1);
    const std::uint8_t* drop = row(y - r);
    for (std::size_t k = 0; k < n; ++k) sum[k] = sum[k] + add[k] - drop[k];
  }
}

}  // namespace

std::array<int, 3> box_widths(float sigma) {
  constexpr int n = 3;
  const double s2 = static_cast<double>(sigma) * sigma;
  const double ideal = std::sqrt(12.0 * s2 / n + 1.0);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  lower = std::max(lower, 1);
  const int upper = lower + 2;
  // How many of the three take the narrower width so the variances add up to sigma².
  const double m_ideal =
      (12.0 * s2 - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
  const int m = static_cast<int>(std::lround(m_ideal));
  std::array<int, 3> out{};
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = i < m ? lower : upper;
  return out;
}

void gaussian_blur(Span picture, float sigma) {
  if (picture.empty() || !(sigma > 0)) return;
  Rgba across(picture.width, picture.height);
  std::vector<std::uint32_t> sums;
  for (int width : box_widths(sigma)) {
    const int r = (width - 1) / 2;
    const Means mean(static_cast<std::uint32_t>(width));
    box_rows(picture, across.span(), r, mean);
    box_columns(across.view(), picture, r, mean, sums);
  }
}

}  // namespace tarnwick::picture
