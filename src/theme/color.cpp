/*
 * Does colour arithmetic on packed 0xRRGGBBAA values without keeping any state. with_alpha and
 * mix_over calculate in float and return to bytes through to_channel, while contrast and h keep
 * their results in floating point.
 */
#include "theme/color.hpp"

#include <algorithm>
#include <cmath>

namespace tarnwick::theme {
namespace {

uint8_t to_channel(float v) {
  // Half away from zero, then clamped: inputs in range never leave 0..255, but a float's
  // rounding must not wrap a channel.
  const float r = std::round(v);
  return static_cast<uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

double linear(uint8_t channel) {
  const double c = channel / 255.0;
  // Undoes the sRGB curve: channel 10 (0.0392) still takes the straight part, 11 (0.0431) the
  // power.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
  return 0.2126 * linear(c.r()) + 0.7152 * linear(c.g()) + 0.0722 * linear(c.b());
}

}  // namespace

Color Color::with_alpha(Color color, float factor) {
  const float f = std::clamp(factor, 0.0f, 1.0f);
  // Alpha 255 at factor 0.5 gives 127.5, stored as 128.
  const uint8_t alpha = to_channel(static_cast<float>(color.a()) * f);
  return Color{(color.value & 0xFFFFFF00u) | alpha};
}

Color Color::mix_over(Color color, Color under, float t) {
  const float w = std::clamp(t, 0.0f, 1.0f);
  auto mix = [w](uint8_t c, uint8_t u) {
    // Weight 0 gives `under`, 1 gives `color`; 200 over 100 at 0.25 gives 125.
    return to_channel((static_cast<float>(c) - static_cast<float>(u)) * w + static_cast<float>(u));
  };
  const uint32_t r = mix(color.r(), under.r());
  const uint32_t g = mix(color.g(), under.g());
  const uint32_t b = mix(color.b(), under.b());
  return Color{(r << 24) | (g << 16) | (b << 8) | 0xFFu};
}

Contrast Color::contrast(Color a, Color b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  const bool a_lighter = la > lb;
  const double hi = a_lighter ? la : lb;
  const double lo = a_lighter ? lb : la;
  // The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
  return Contrast{a_lighter, (hi + 0.05) / (lo + 0.05)};
}

Hsla h(Color color) {
  const float r = color.r() / 255.0f;
  const float g = color.g() / 255.0f;
  const float b = color.b() / 255.0f;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float l = (max + min) / 2.0f;
  const float d = max - min;

  float s = 0.0f;
  // Black and white are left out because their divisor would be zero.
  if (l != 0.0f && l != 1.0f) s = l < 0.5f ? d / (2.0f * l) : d / (2.0f - 2.0f * l);

  float hue = 0.0f;
  if (d != 0.0f) {
    if (max == r) {
      float m = std::fmod((g - b) / d, 6.0f);
      // fmod keeps the sign: magenta gives -1, which becomes 5 and a hue of 5/6.
      if (m < 0.0f) m += 6.0f;
      hue = m / 6.0f;
    } else if (max == g) {
      hue = ((b - r) / d + 2.0f) / 6.0f;
    } else {
      hue = ((r - g) / d + 4.0f) / 6.0f;
    }
  }
  return Hsla{hue, s, l, color.a() / 255.0f};
}

}  // namespace tarnwick::theme
