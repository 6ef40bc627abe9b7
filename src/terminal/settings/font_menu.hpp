#pragma once

// The rows of the font chooser's menus: every installed family for the terminal font, the
// families with Chinese glyphs (after "System default") for the Chinese font, filtered by the
// search text.

#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "terminal/fonts/catalog.hpp"

namespace tarnwick::settings::font {

struct Choice {
  std::string value;  // what a pick stores; empty for "System default"
  std::string label;
  bool tagged = false;
  i18n::Key tag = i18n::Key::settings_font_bundled;
  bool operator==(const Choice&) const = default;
};

inline constexpr int kRowHeight = 28;
inline constexpr int kListMaxHeight = 300;

// `query` as typed: trimmed and lower-cased here.
std::vector<Choice> choices(bool chinese, const std::string& query,
                            const std::vector<fonts::FontInfo>& installed);

}  // namespace tarnwick::settings::font
