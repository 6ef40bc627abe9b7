#pragma once
// The terminal font in use, made from the [terminal.font] settings. A family that is not
// installed is replaced by the program's own JetBrains Mono, with one warning per family.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "terminal/fonts/font_desc.hpp"

namespace tarnwick::fonts {

inline constexpr std::string_view kFallbackFamily = "JetBrains Mono";

using InstalledFn = std::function<bool(std::string_view family)>;

struct TermFont {
  std::string family = std::string(kFallbackFamily);
  std::optional<std::string> cjk;
  float size = 13;
  float line_height = 1.4f;
  float letter_spacing = 0;
  bool ligatures = false;

  TermFont() = default;
  TermFont(const config::settings::TerminalFont& settings, const InstalledFn& installed);

  FontDesc font() const;
  bool operator==(const TermFont&) const = default;
};

// Accepts every family: for a look built before the text system is asked.
bool any_family(std::string_view);

}  // namespace tarnwick::fonts
