/*
 * Converts a theme's 16 ANSI colours, foreground, background and cursor to plain RGB, then has
 * Colors::from_ansi build the full colour set.
 */
#include "vt/scheme_colors.hpp"

namespace tarnwick::vt {
namespace {

Rgb rgb(theme::Color c) { return Rgb{c.r(), c.g(), c.b()}; }

}  // namespace

Colors colors_for(const theme::TerminalScheme& scheme) {
  std::array<Rgb, 16> ansi;
  for (size_t i = 0; i < ansi.size(); ++i) ansi[i] = rgb(scheme.ansi[i]);
  return Colors::from_ansi(ansi, rgb(scheme.foreground), rgb(scheme.background),
                           rgb(scheme.cursor));
}

}  // namespace tarnwick::vt
