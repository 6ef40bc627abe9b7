#pragma once

// The eleven numbers of the settings that the dialog edits with sliders: their ranges and steps,
// how a slider position becomes a stored value, and the value text beside the slider.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.hpp"

namespace tarnwick::settings {

enum class Knob : std::uint8_t {
  ImageOpacity,
  ImageBlur,
  Scrim,
  WindowOpacity,
  FontSize,
  LineHeight,
  LetterSpacing,
  ConnectTimeout,
  Keepalive,
  KeepaliveMax,
  TextBoost,
};
inline constexpr std::size_t kKnobs = 11;

struct Range {
  double min = 0, max = 0, step = 1;
};

namespace knob {

inline constexpr std::array<Knob, kKnobs> all{
    Knob::ImageOpacity, Knob::ImageBlur,    Knob::Scrim,         Knob::WindowOpacity,
    Knob::FontSize,     Knob::LineHeight,   Knob::LetterSpacing, Knob::ConnectTimeout,
    Knob::Keepalive,    Knob::KeepaliveMax, Knob::TextBoost};

Range range(Knob k);
// The knob's setting read from `s` (the whole numbers converted).
double value(Knob k, const config::Settings& s);
// Rounds a slider position to the knob's step (half away from zero, then to tenths so no
// binary noise is stored) and writes it; the SSH numbers saturate into 0..UINT32_MAX.
void store(Knob k, config::Settings& s, double position);
// "20 s", "Off" for a keepalive of 0, one decimal for fractions and for every line height.
std::string show(Knob k, std::string_view unit, double value);

// A slider runs over whole ticks from the minimum: tick i stands for min + i × step.
int ticks(Knob k);
double at_tick(Knob k, int tick);
// The tick nearest to a value, kept inside the slider.
int tick_of(Knob k, double value);

}  // namespace knob
}  // namespace tarnwick::settings
