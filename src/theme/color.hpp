#pragma once

// One colour as 0xRRGGBBAA, and the few operations every view applies while drawing. All of
// them are pure and cheap enough to call per element per frame, so callers never cache them.

#include <cstdint>

namespace tarnwick::theme {

// Hue, saturation, lightness and alpha, each in 0..1: what the UI layer builds its own colour
// type from, kept here as a plain record so this module needs no UI library.
struct Hsla {
  float h = 0, s = 0, l = 0, a = 0;
};

// Result of a contrast check: which colour is lighter and the WCAG ratio (1 to 21).
struct Contrast {
  bool a_lighter = false;
  double ratio = 1.0;
};

struct Color {
  uint32_t value = 0;  // 0xRRGGBBAA

  // An opaque colour from 0x00RRGGBB.
  static constexpr Color rgb(uint32_t rrggbb) { return Color{((rrggbb & 0xFFFFFFu) << 8) | 0xFFu}; }
  static constexpr Color rgba(uint32_t rrggbbaa) { return Color{rrggbbaa}; }

  constexpr uint8_t r() const { return static_cast<uint8_t>(value >> 24); }
  constexpr uint8_t g() const { return static_cast<uint8_t>(value >> 16); }
  constexpr uint8_t b() const { return static_cast<uint8_t>(value >> 8); }
  constexpr uint8_t a() const { return static_cast<uint8_t>(value); }

  // Alpha scaled by `factor` (clamped to 0..1); red, green and blue kept.
  static Color with_alpha(Color color, float factor);
  // `color` laid over `under` with weight t (clamped to 0..1). Always opaque: both alphas are
  // ignored, since callers use it to derive solid surfaces from a scheme.
  static Color mix_over(Color color, Color under, float t);
  // WCAG 2.0 contrast; alpha is ignored.
  static Contrast contrast(Color a, Color b);

  friend constexpr bool operator==(Color, Color) = default;
};

// The colour in hue-saturation-lightness form.
Hsla h(Color color);

}  // namespace tarnwick::theme
