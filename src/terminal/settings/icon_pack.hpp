#pragma once

// What the Interface icons page derives from the working copy on every drawing, and the rules of
// its clicks, apart from the widgets so they can be checked alone.

#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "i18n/i18n.hpp"
#include "icons/pack.hpp"

namespace tarnwick::settings::icon_pack {

// The label of a style name; "Regular" for any name it does not know.
i18n::Key style_label(std::string_view style);

struct Shown {
  const icons::Pack* pack = nullptr;  // none: the built-in icons
  std::string style;                  // a style the pack has; "regular" for the built-in icons
  std::string files;                  // a file pack id, or "plain"
};
// Values the page does not know show as the built-in row, the pack's default style and plain.
Shown shown(const config::settings::Icons& icons);

// A click on a pack row (none: the built-in row, which leaves the style as it is).
void pick_pack(config::settings::Icons& icons, const icons::Pack* pack);

}  // namespace tarnwick::settings::icon_pack
