#pragma once

// The number texts and colour choices of the monitor tab, as plain functions of the values
// they show: sizes in powers of 1024, rates, percentages, up times, and the level colours that
// warn at 80 % and alarm at 90 %.

#include <cstdint>
#include <string>

#include "theme/palette.hpp"

namespace tarnwick::content::sysinfo::view {

// 512 B, 1.5 KiB, 20.0 GiB, 3072.0 TiB.
std::string size(std::uint64_t bytes);
// The size of the count per second, "/s" after it; below 0 or not a number counts as 0.
std::string rate(double bytes_per_second);
// The fraction as a whole percentage with no upper limit: 42%, 105%.
std::string percent(float fraction);
// A process's share of one processor, one decimal: 250.0%, 0.0%.
std::string cpu_share(float percent);
// Two decimals, as load averages are shown.
std::string two_decimals(float value);
// "Up 5 min", "Up 3 h 2 min", "Up 4 d 1 h".
std::string up_time(double seconds);

enum class Level { Base, Warning, Danger };
// Danger from 0.9, warning from `warning` (0.8; the load uses 0.7).
Level level(float fraction, float warning = 0.8f);
theme::Color level_color(float fraction, theme::Color base, const theme::UiPalette& p,
                         float warning = 0.8f);

}  // namespace tarnwick::content::sysinfo::view
