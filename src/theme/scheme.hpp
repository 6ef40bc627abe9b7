#pragma once

// Terminal colour schemes: the record shared by the built-in schemes and the user's own, and the
// 13 built-in ones. Callers that cannot find a stored scheme id fall back to TARNWICK_DARK (or
// TARNWICK_LIGHT for the scheme of the light appearance).

#include <array>
#include <string_view>

#include "theme/color.hpp"

namespace tarnwick::theme {

struct TerminalScheme {
  // Views into storage that outlives the scheme: static text for the built-ins, text interned
  // for the life of the process for user schemes (ids "user:" followed by the name).
  std::string_view id;
  std::string_view name;
  std::array<Color, 16> ansi{};  // black 0 .. bright white 15
  Color background;
  Color foreground;
  Color cursor;
  Color selection;
  bool light = false;
};

extern const TerminalScheme TARNWICK_DARK;
extern const TerminalScheme TARNWICK_LIGHT;

// In the order lists show them after the user's own schemes.
extern const std::array<const TerminalScheme*, 13> BUILTIN_SCHEMES;

}  // namespace tarnwick::theme
