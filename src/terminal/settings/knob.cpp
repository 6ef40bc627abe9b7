/*
 * Translates each knob between its settings field, the whole-number ticks of a slider and the text
 * beside it. range holds the limits and step; ticks, at_tick and tick_of work from it alone. store
 * rounds a position to the knob's step and writes the field that value reads back. The steps are
 * written out again in store, so a change to one in range must be made there too.
 */
#include "terminal/settings/knob.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "i18n/i18n.hpp"

namespace tarnwick::settings::knob {

// The default serves the opacity, scrim and text boost knobs: 0 to 100 in whole steps.
Range range(Knob k) {
  switch (k) {
    case Knob::ImageBlur: return {0, 40, 1};
    case Knob::FontSize: return {8, 32, 1};
    case Knob::LineHeight: return {1, 2, 0.1};
    case Knob::LetterSpacing: return {-2, 8, 0.5};
    case Knob::ConnectTimeout: return {5, 120, 1};
    case Knob::Keepalive: return {0, 300, 5};
    case Knob::KeepaliveMax: return {1, 10, 1};
    default: return {0, 100, 1};
  }
}

double value(Knob k, const config::Settings& s) {
  switch (k) {
    case Knob::ImageOpacity: return s.background.opacity;
    case Knob::ImageBlur: return s.background.blur;
    case Knob::Scrim: return s.background.scrim;
    case Knob::WindowOpacity: return s.opacity;
    case Knob::FontSize: return s.terminal.font.size;
    case Knob::LineHeight: return s.terminal.font.line_height;
    case Knob::LetterSpacing: return s.terminal.font.letter_spacing;
    case Knob::ConnectTimeout: return s.ssh.connect_timeout;
    case Knob::Keepalive: return s.ssh.keepalive;
    case Knob::KeepaliveMax: return s.ssh.keepalive_max;
    case Knob::TextBoost: return s.text_boost;
  }
  return 0;
}

namespace {

// Converting a double outside the target's range is undefined, so both ends are cut off first. The
// negated test also sends NaN to 0.
std::uint32_t saturate(double v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

}  // namespace

// Rounds to the step but does not clamp to the range. Letter spacing 1.3 doubles to 2.6, rounds to
// 3 and is stored as 1.5; a keepalive of 12 becomes 10.
void store(Knob k, config::Settings& s, double p) {
  double v;
  switch (k) {
    case Knob::LineHeight: v = std::round(p / 0.1) * 0.1; break;
    case Knob::LetterSpacing: v = std::round(p * 2) * 0.5; break;
    case Knob::Keepalive: v = std::round(p / 5) * 5; break;
    default: v = std::round(p); break;
  }
  // 14 × 0.1 is 1.4000000000000001: tenths are all any knob stores.
  v = std::round(v * 10) / 10;
  const auto f = static_cast<float>(v);
  switch (k) {
    case Knob::ImageOpacity: s.background.opacity = f; break;
    case Knob::ImageBlur: s.background.blur = f; break;
    case Knob::Scrim: s.background.scrim = f; break;
    case Knob::WindowOpacity: s.opacity = f; break;
    case Knob::FontSize: s.terminal.font.size = f; break;
    case Knob::LineHeight: s.terminal.font.line_height = f; break;
    case Knob::LetterSpacing: s.terminal.font.letter_spacing = f; break;
    case Knob::ConnectTimeout: s.ssh.connect_timeout = saturate(v); break;
    case Knob::Keepalive: s.ssh.keepalive = saturate(v); break;
    case Knob::KeepaliveMax: s.ssh.keepalive_max = saturate(v); break;
    case Knob::TextBoost: s.text_boost = f; break;
  }
}

// A keepalive of 0 shows as a word, without the unit. Line height always has one decimal, as in
// "1.0", while other knobs show one only when needed: "0.5" but "2".
std::string show(Knob k, std::string_view unit, double v) {
  if (k == Knob::Keepalive && v == 0)
    return std::string(i18n::t(i18n::Key::settings_keepalive_off));
  // Floats carry the value; what is shown is the tenths the knob stores.
  const double tenths = std::round(v * 10) / 10;
  char buf[32];
  if (k == Knob::LineHeight || tenths != std::trunc(tenths)) {
    std::snprintf(buf, sizeof buf, "%.1f", tenths);
  } else {
    std::snprintf(buf, sizeof buf, "%.0f", tenths);
  }
  // "-0" would read oddly beside a slider.
  std::string out = std::string(buf) == "-0" ? "0" : buf;
  return out + std::string(unit);
}

// Rounded, not truncated: a step of 0.1 is inexact in binary, and a quotient just under a whole
// number would lose the last tick. Line height gives 10 ticks, keepalive 60.
int ticks(Knob k) {
  const Range r = range(k);
  return static_cast<int>(std::lround((r.max - r.min) / r.step));
}

double at_tick(Knob k, int tick) {
  const Range r = range(k);
  return r.min + tick * r.step;
}

// Takes the nearest tick and clamps it, so a stored value outside the range still has a place on
// the slider. A font size of 40 gives 32, cut to the last tick, 24.
int tick_of(Knob k, double v) {
  const Range r = range(k);
  const long t = std::lround((v - r.min) / r.step);
  if (t < 0) return 0;
  if (t > ticks(k)) return ticks(k);
  return static_cast<int>(t);
}

}  // namespace tarnwick::settings::knob
