/*
 * Works out what a colour fade or an entry animation shows at a given moment; it runs no timer of
 * its own. ColorTransition::update stores the fade's ends, start and length, and shown eases
 * between them from the time passed in. The reduce-motion flag and the replaceable clock are
 * shared by the whole process.
 */
#include "terminal/ui/motion.hpp"

#include <QColor>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarnwick::ui::motion {
namespace {

bool g_reduce = false;
std::function<double()> g_clock;

theme::Color lerp_hsla(theme::Color a, theme::Color b, float t) {
  // Hue is mixed as a plain number, so 0.9 to 0.1 passes through 0.5 instead of wrapping at 1.
  const theme::Hsla x = theme::h(a), y = theme::h(b);
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  const QColor c = QColor::fromHslF(
      std::clamp(mix(x.h, y.h), 0.0f, 1.0f), std::clamp(mix(x.s, y.s), 0.0f, 1.0f),
      std::clamp(mix(x.l, y.l), 0.0f, 1.0f), std::clamp(mix(x.a, y.a), 0.0f, 1.0f));
  const auto ch = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
  return theme::Color::rgba(ch(c.redF()) << 24 | ch(c.greenF()) << 16 | ch(c.blueF()) << 8 |
                            ch(c.alphaF()));
}

}  // namespace

float ease_out_cubic(float t) {
  const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - u * u * u;
}

void set_reduce_motion(bool on) { g_reduce = on; }
bool reduce_motion() { return g_reduce; }

double now_ms() {
  if (g_clock) return g_clock();
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void set_clock(std::function<double()> clock) { g_clock = std::move(clock); }

theme::Color ColorTransition::shown(double now) const {
  if (duration_ <= 0 || now >= start_ + duration_) return to_;
  const float p = static_cast<float>((now - start_) / duration_);
  if (p <= 0) return from_;
  return lerp_hsla(from_, to_, ease_out_cubic(p));
}

bool ColorTransition::running(double now) const {
  return started_ && duration_ > 0 && now < start_ + duration_;
}

theme::Color ColorTransition::update(theme::Color target, double now) {
  if (!started_ || reduce_motion()) {
    started_ = true;
    from_ = to_ = target;
    duration_ = 0;
    share_ = 1;
    return target;
  }
  // Asking again for the same target keeps start_, so a call on every frame does not restart the
  // fade.
  if (target == to_) return shown(now);
  const theme::Color current = shown(now);
  double share = 1;
  if (target == from_) {
    // Going back before the fade finished: only as long as the way already come.
    const double p = duration_ > 0 ? std::clamp((now - start_) / duration_, 0.0, 1.0) : 1.0;
    // 1 - share_ is the part already covered when this fade began. Turning back 60 ms into a full
    // 120 ms fade eases 0.5 to 0.875, so the return takes 105 ms.
    share = std::clamp((1 - share_) + share_ * ease_out_cubic(static_cast<float>(p)), 0.0, 1.0);
  }
  from_ = current;
  to_ = target;
  start_ = now;
  share_ = share;
  duration_ = share * kFadeMs;
  return shown(now);
}

AppearFrame appear_at(double elapsed) {
  // At 80 ms this gives 0.875 and a 0.75 px margin; past 160 ms the clamp holds 1 and 0.
  const float p = ease_out_cubic(static_cast<float>(elapsed / kAppearMs));
  return {p, (1 - p) * kAppearRise};
}

}  // namespace tarnwick::ui::motion
