#pragma once

// The timing of the interface's motion, kept apart from the widgets so it can be checked with a
// hand-driven clock: the ease-out curve, the hover fade of a colour and the entry animation.

#include <functional>

#include "theme/color.hpp"

namespace tarnwick::ui::motion {

inline constexpr double kFadeMs = 120;
inline constexpr double kAppearMs = 160;
inline constexpr float kAppearRise = 6;  // px the content rises while it fades in

// 1 − (1 − t)³ with t clamped to 0..1.
float ease_out_cubic(float t);

// The desktop's wish for less motion: colours change at once and entries are not animated.
void set_reduce_motion(bool on);
bool reduce_motion();

// Milliseconds on a steady clock; tests replace it to step time by hand.
double now_ms();
void set_clock(std::function<double()> clock);  // empty restores the steady clock

// A colour moving toward its target in hue, saturation, lightness and alpha. The first target
// shows at once; turning back before arriving takes only the part of the time already spent.
class ColorTransition {
 public:
  // The colour shown at `now` after asking for `target`.
  theme::Color update(theme::Color target, double now);
  bool running(double now) const;

 private:
  theme::Color shown(double now) const;

  bool started_ = false;
  theme::Color from_{}, to_{};
  double start_ = 0, duration_ = 0, share_ = 1;
};

// Opacity and top margin of an entering element `elapsed` ms after it first showed.
struct AppearFrame {
  float opacity;
  float margin_top;
};
AppearFrame appear_at(double elapsed);

}  // namespace tarnwick::ui::motion
