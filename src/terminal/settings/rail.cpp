// The Toolbars & title bar page.

#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

QWidget* SettingsDialog::page_rail() {
  return column({heading(str(K::settings_nav_rail), str(K::settings_rail_sub))});
}

}  // namespace tarnwick::settings
