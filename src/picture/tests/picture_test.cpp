// The pixel work under the background loader and the icon crop: box widths that add up to the
// Gaussian, blurs that hold the edges, resampling that keeps colours and places, the mean colour.

#include <gtest/gtest.h>

#include <cmath>

#include "picture/picture.hpp"

namespace tarnwick::picture {
namespace {

using Px = std::array<std::uint8_t, 4>;

Px at(const Rgba& p, int x, int y) {
  const auto* q = p.at(x, y);
  return {q[0], q[1], q[2], q[3]};
}

Rgba solid(int w, int h, Px c) {
  Rgba p(w, h);
  p.fill(c);
  return p;
}

TEST(PictureBlur, ThreeBoxesAddUpToTheGaussian) {
  EXPECT_EQ(box_widths(1), (std::array<int, 3>{1, 1, 3}));
  EXPECT_EQ(box_widths(4), (std::array<int, 3>{7, 7, 9}));
  // Below about 0.6 the nearest odd boxes are single pixels: no visible blur.
  EXPECT_EQ(box_widths(0.5f), (std::array<int, 3>{1, 1, 1}));
  for (float sigma : {1.0f, 2.5f, 4.0f, 8.0f, 12.0f, 40.0f}) {
    double variance = 0;
    for (int w : box_widths(sigma)) {
      EXPECT_EQ(w % 2, 1) << sigma;
      variance += (double(w) * w - 1) / 12;
    }
    // Whole odd widths land within one step of the wanted variance.
    EXPECT_NEAR(std::sqrt(variance), sigma, 0.6) << sigma;
  }
}

TEST(PictureBlur, EdgesRepeatAndColoursStay) {
  // One colour, half transparent: nothing changes, alpha included.
  Rgba flat = solid(40, 30, {200, 100, 50, 128});
  const Rgba before = flat;
  gaussian_blur(flat, 6);
  EXPECT_EQ(flat.pixels, before.pixels);

  // A bright frame around a dark middle keeps its outer pixels bright: beyond the edge the edge
  // repeats instead of counting as black.
  Rgba framed = solid(64, 64, {20, 20, 20, 255});
  for (int i = 0; i < 64; ++i)
    for (int d = 0; d < 10; ++d) {
      for (auto* p : {framed.at(i, d), framed.at(i, 63 - d), framed.at(d, i), framed.at(63 - d, i)})
        p[0] = p[1] = p[2] = 250;
    }
  // σ 3 reaches 7 px: the frame is 10 px wide, so its outer pixels see only frame.
  gaussian_blur(framed, 3);
  EXPECT_EQ(at(framed, 0, 0)[0], 250);
  EXPECT_EQ(at(framed, 32, 0)[0], 250);
  EXPECT_EQ(at(framed, 0, 32)[1], 250);
  EXPECT_EQ(at(framed, 32, 32)[0], 20);
  EXPECT_GT(at(framed, 12, 32)[0], 20);

  // A point spreads evenly, keeping (nearly all of) its light.
  Rgba dot = solid(41, 41, {0, 0, 0, 0});
  dot.at(20, 20)[0] = 255;
  dot.at(20, 20)[3] = 255;
  gaussian_blur(dot, 2);
  EXPECT_EQ(at(dot, 18, 20)[0], at(dot, 22, 20)[0]);
  EXPECT_EQ(at(dot, 20, 17)[3], at(dot, 20, 23)[3]);
  EXPECT_LT(at(dot, 20, 20)[0], 255);
  EXPECT_GT(at(dot, 20, 20)[0], at(dot, 20, 23)[0]);
}

TEST(PictureResize, ShrinkingKeepsColoursAndPlaces) {
  // Left half red, right half blue, 5120 × 2880 to 2560 × 1440.
  Rgba halves(512, 288);
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 512; ++x) {
      auto* p = halves.at(x, y);
      p[0] = x < 256 ? 255 : 0, p[2] = x < 256 ? 0 : 255, p[3] = 255;
    }
  for (Filter f : {Filter::Triangle, Filter::Lanczos3}) {
    const Rgba small = resize(halves, 256, 144, f);
    ASSERT_EQ(small.width, 256);
    ASSERT_EQ(small.height, 144);
    EXPECT_EQ(at(small, 10, 70), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(small, 245, 70), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(small, 0, 0), (Px{255, 0, 0, 255}));
    // The seam falls between columns 127 and 128.
    EXPECT_GT(at(small, 126, 70)[0], at(small, 129, 70)[0]);
  }
  // The same size is a plain copy; a size of 0 is raised to 1.
  EXPECT_EQ(resize(halves, 512, 288, Filter::Triangle).pixels, halves.pixels);
  const Rgba one = resize(halves, 0, 0, Filter::Triangle);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.height, 1);
}

TEST(PictureResize, ACutOfAMarkedSquareLandsWholeInTheResult) {
  // A green 300² square at (500, 200) of a grey 4000 × 3000 picture, cut and made 256².
  Rgba big = solid(4000, 3000, {128, 128, 128, 255});
  for (int y = 200; y < 500; ++y)
    for (int x = 500; x < 800; ++x) {
      auto* p = big.at(x, y);
      p[0] = 0, p[1] = 255, p[2] = 0;
    }
  const Rgba icon = cut(big, 500, 200, 300, 300, 256, Filter::Lanczos3);
  ASSERT_EQ(icon.width, 256);
  ASSERT_EQ(icon.height, 256);
  for (auto [x, y] : {std::pair{2, 2}, {128, 128}, {253, 253}, {2, 253}})
    EXPECT_EQ(at(icon, x, y), (Px{0, 255, 0, 255})) << x << "," << y;
  // A cut past the edges stays inside the picture.
  const Rgba corner = cut(big, 3900, 2900, 300, 300, 16, Filter::Triangle);
  EXPECT_EQ(at(corner, 8, 8), (Px{128, 128, 128, 255}));
}

TEST(PictureMean, TheMeanOfSampledPixels) {
  EXPECT_EQ(mean_color(solid(300, 200, {17, 34, 51, 100})), 0x112233FFu);
  // Top half white, bottom half black: the samples spread over both.
  Rgba halves = solid(640, 480, {0, 0, 0, 255});
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 640; ++x)
      halves.at(x, y)[0] = halves.at(x, y)[1] = halves.at(x, y)[2] = 255;
  const std::uint32_t m = mean_color(halves);
  EXPECT_NEAR(double(m >> 24), 127.5, 1.0);
  EXPECT_EQ(m & 0xFF, 0xFFu);
  EXPECT_EQ(mean_color(Rgba(0, 0)), 0x000000FFu);

  Rgba p = solid(2, 1, {1, 2, 3, 4});
  swap_red_blue(p);
  EXPECT_EQ(at(p, 1, 0), (Px{3, 2, 1, 4}));
}

}  // namespace
}  // namespace tarnwick::picture
