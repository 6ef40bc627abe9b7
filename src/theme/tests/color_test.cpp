/*
 * Pins the arithmetic of Color with tables of packed RRGGBBAA inputs and exact or near-exact
 * results. Each table-driven test loops over named cases and prints the name on failure, so a
 * broken row can be told from its neighbours. The values cover rounding, clamping and ignored
 * alpha, the places where a rewrite would most easily drift.
 */
#include "theme/color.hpp"

#include <gtest/gtest.h>

namespace tarnwick::theme {
namespace {

struct AlphaCase {
  const char* name;
  uint32_t in;
  float factor;
  uint32_t out;
};

// Half of FF is 127.5 and must round up to 80 hex, where truncation would give 7F. The colour
// bytes have to come through untouched, even when alpha ends at zero.
TEST(ColorTest, WithAlphaScalesOnlyAlphaAndClampsTheFactor) {
  const AlphaCase cases[] = {
      {"half rounds half up", 0x112233FF, 0.5f, 0x11223380},
      {"above one acts as one", 0x112233FF, 2.0f, 0x112233FF},
      {"below zero acts as zero", 0x112233FF, -1.0f, 0x11223300},
      {"scales an already translucent alpha", 0xABCDEF80, 0.5f, 0xABCDEF40},
      {"zero alpha stays zero", 0xABCDEF00, 1.0f, 0xABCDEF00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Color::with_alpha(Color{c.in}, c.factor).value, c.out) << c.name;
  }
}

struct MixCase {
  const char* name;
  uint32_t color, under;
  float t;
  uint32_t out;
};

// Each channel is color * t + under * (1 - t), rounded. In the hover case red is 212 * 0.08 + 17 *
// 0.92 = 32.6, which gives 33, or 21 hex.
TEST(ColorTest, MixOverIsOpaqueAndClampsWeight) {
  const MixCase cases[] = {
      {"white over black at half", 0xFFFFFFFF, 0x000000FF, 0.5f, 0x808080FF},
      {"translucent inputs give an opaque result", 0xFFFFFF10, 0x00000020, 0.5f, 0x808080FF},
      {"weight zero is the colour under", 0xFF0000FF, 0x00FF00FF, 0.0f, 0x00FF00FF},
      {"weight above one is the colour", 0xFF0000FF, 0x00FF00FF, 3.0f, 0xFF0000FF},
      {"darker over lighter", 0x000000FF, 0xC8C8C8FF, 0.25f, 0x969696FF},
      {"scheme-derived hover", 0xD4D6DBFF, 0x111214FF, 0.08f, 0x212224FF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Color::mix_over(Color{c.color}, Color{c.under}, c.t).value, c.out) << c.name;
  }
}

TEST(ColorTest, ContrastFollowsWcag) {
  const Color white{0xFFFFFFFF}, black{0x000000FF};
  auto wb = Color::contrast(white, black);
  EXPECT_TRUE(wb.a_lighter);
  EXPECT_DOUBLE_EQ(wb.ratio, 21.0);
  auto bw = Color::contrast(black, white);
  EXPECT_FALSE(bw.a_lighter);
  EXPECT_DOUBLE_EQ(bw.ratio, 21.0);
  auto same = Color::contrast(Color{0x336699FF}, Color{0x33669900});
  // Equal luminance must report a_lighter as false, so the comparison is strict.
  EXPECT_FALSE(same.a_lighter) << "alpha is ignored, so these are the same colour";
  EXPECT_DOUBLE_EQ(same.ratio, 1.0);
  // A well-known pair: #777777 on white is just below the 4.5 of normal text.
  auto grey = Color::contrast(Color{0x777777FF}, white);
  EXPECT_FALSE(grey.a_lighter);
  EXPECT_NEAR(grey.ratio, 4.48, 0.01);
}

struct HslCase {
  const char* name;
  uint32_t in;
  float h, s, l, a;
};

// Hue is a fraction of a full turn, so green is 1/3. For the pink, (192 - 203) / 63 / 6 is about
// -0.0291, and adding one turn gives 0.9709.
TEST(ColorTest, HueSaturationLightness) {
  const HslCase cases[] = {
      {"pure green", 0x00FF00FF, 1.0f / 3, 1, 0.5f, 1},
      {"grey has no hue or saturation", 0x808080FF, 0, 0, 128.0f / 255, 1},
      {"white", 0xFFFFFFFF, 0, 0, 1, 1},
      {"black, transparent", 0x00000000, 0, 0, 0, 0},
      {"magenta wraps the red sector below zero", 0xFF00FFFF, 5.0f / 6, 1, 0.5f, 1},
      {"blue", 0x0000FF80, 2.0f / 3, 1, 0.5f, 128.0f / 255},
      {"light pink uses the upper saturation branch", 0xFFC0CBFF, 0.9708f, 1, 0.8765f, 1},
  };
  for (const auto& c : cases) {
    const Hsla v = h(Color{c.in});
    // The tolerance is needed because some expected values are rounded to four decimals.
    EXPECT_NEAR(v.h, c.h, 1e-3) << c.name;
    EXPECT_NEAR(v.s, c.s, 1e-3) << c.name;
    EXPECT_NEAR(v.l, c.l, 1e-3) << c.name;
    EXPECT_NEAR(v.a, c.a, 1e-3) << c.name;
  }
}

TEST(ColorTest, RgbMakesOpaqueAndIgnoresHighByte) {
  EXPECT_EQ(Color::rgb(0x123456).value, 0x123456FFu);
  EXPECT_EQ(Color::rgb(0xAB123456).value, 0x123456FFu);
  // Four different bytes, so an accessor that picked the wrong one could not pass.
  const Color c{0x11223344};
  EXPECT_EQ(c.r(), 0x11);
  EXPECT_EQ(c.g(), 0x22);
  EXPECT_EQ(c.b(), 0x33);
  EXPECT_EQ(c.a(), 0x44);
}

}  // namespace
}  // namespace tarnwick::theme
