/*
 * Turns raw figures into the short strings and level colours the cards show. Rates and up times go
 * through count_of() first, so negative, NaN and huge values end as a printable integer, and the
 * unit or time split is done on that.
 */
#include "terminal/content/sysinfo/texts.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "i18n/i18n.hpp"

namespace tarnwick::content::sysinfo::view {

namespace {

std::string printed(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// At least 0, NaN as 0, and within the range of a count.
std::uint64_t count_of(double v) {
  // Written as !(v > 0) because NaN fails this comparison too. The bound below is 2^64, from which
  // a cast to the integer type would be undefined.
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

}  // namespace

std::string size(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  // Powers of 1024, named as such: what `free -h` and `df -h` print as Gi and G.
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  double q = double(bytes) / 1024;
  std::size_t unit = 0;
  // 1536 bytes give 1.5 KiB. The last unit has no next one, so larger values just grow in TiB.
  while (q >= 1024 && unit + 1 < std::size(kUnits)) {
    q /= 1024;
    ++unit;
  }
  return printed("%.1f", q) + " " + kUnits[unit];
}

std::string rate(double bytes_per_second) { return size(count_of(bytes_per_second)) + "/s"; }

std::string percent(float fraction) {
  const double v = double(fraction) * 100;
  // The comparison also turns NaN into 0.
  return printed("%.0f", v > 0 ? v : 0.0) + "%";
}

std::string cpu_share(float percent) { return printed("%.1f", double(percent)) + "%"; }

std::string two_decimals(float value) { return printed("%.2f", double(value)); }

std::string up_time(double seconds) {
  using i18n::Key;
  // Fractions are dropped: 11000 s is 3 h, and the remaining 200 s give 3 min.
  const auto s = count_of(seconds);
  auto n = [](std::uint64_t v) { return std::to_string(v); };
  if (s < 3600) return i18n::tf(Key::sysinfo_up_minutes, {{"m", n(s / 60)}});
  if (s < 86400) {
    return i18n::tf(Key::sysinfo_up_hours, {{"h", n(s / 3600)}, {"m", n(s % 3600 / 60)}});
  }
  return i18n::tf(Key::sysinfo_up_days, {{"d", n(s / 86400)}, {"h", n(s % 86400 / 3600)}});
}

Level level(float fraction, float warning) {
  if (fraction >= 0.9f) return Level::Danger;
  if (fraction >= warning) return Level::Warning;
  return Level::Base;
}

theme::Color level_color(float fraction, theme::Color base, const theme::UiPalette& p,
                         float warning) {
  switch (level(fraction, warning)) {
    case Level::Danger: return p.danger;
    case Level::Warning: return p.amber;
    case Level::Base: return base;
  }
  return base;
}

}  // namespace tarnwick::content::sysinfo::view
