/*
 * Hands out the icon texts linked into the program, chosen by slot number. One macro declares a
 * start and an end symbol for each text, and another makes a view of the pair. embedded gathers
 * these views in a table on its first call and answers from it.
 */
#include "icons/embedded.hpp"

#include <array>

// The symbols only mark addresses, so they are arrays of unknown length, and extern "C" keeps
// their names as the linker knows them.
#define TARNWICK_ICON_TEXT(sym) extern "C" const char sym##_start[], sym##_end[];
TARNWICK_ICON_TEXT(tarnwick_icons_lucide)
TARNWICK_ICON_TEXT(tarnwick_icons_tabler)
TARNWICK_ICON_TEXT(tarnwick_icons_phosphor)
TARNWICK_ICON_TEXT(tarnwick_icons_fluent)
TARNWICK_ICON_TEXT(tarnwick_icons_material)
TARNWICK_ICON_TEXT(tarnwick_icons_codicons)
TARNWICK_ICON_TEXT(tarnwick_icons_octicons)
TARNWICK_ICON_TEXT(tarnwick_icons_iconoir)
TARNWICK_ICON_TEXT(tarnwick_icons_bootstrap)
TARNWICK_ICON_TEXT(tarnwick_icons_fontawesome)
TARNWICK_ICON_TEXT(tarnwick_icons_carbon)
TARNWICK_ICON_TEXT(tarnwick_icons_ionicons)
TARNWICK_ICON_TEXT(tarnwick_icons_pixelarticons)
TARNWICK_ICON_TEXT(tarnwick_icons_antd)
TARNWICK_ICON_TEXT(tarnwick_icons_tdesign)
TARNWICK_ICON_TEXT(tarnwick_icons_mingcute)
TARNWICK_ICON_TEXT(tarnwick_icons_hugeicons)
TARNWICK_ICON_TEXT(tarnwick_icons_mynaui)
TARNWICK_ICON_TEXT(tarnwick_icons_files_material)
TARNWICK_ICON_TEXT(tarnwick_icons_files_seti)
#undef TARNWICK_ICON_TEXT

namespace tarnwick::icons {
namespace {

// The length is the distance between the two symbols, so no closing zero is needed or promised.
#define TEXT(sym) std::string_view(sym##_start, static_cast<std::size_t>(sym##_end - sym##_start))

}  // namespace

std::string_view embedded(std::size_t slot) {
  // A slot is a position in this list, so reordering it changes what callers get: 0 is lucide, 19
  // is files_seti, and 20 gives an empty view.
  static const std::array<std::string_view, 20> texts = {
      TEXT(tarnwick_icons_lucide),         TEXT(tarnwick_icons_tabler),
      TEXT(tarnwick_icons_phosphor),       TEXT(tarnwick_icons_fluent),
      TEXT(tarnwick_icons_material),       TEXT(tarnwick_icons_codicons),
      TEXT(tarnwick_icons_octicons),       TEXT(tarnwick_icons_iconoir),
      TEXT(tarnwick_icons_bootstrap),      TEXT(tarnwick_icons_fontawesome),
      TEXT(tarnwick_icons_carbon),         TEXT(tarnwick_icons_ionicons),
      TEXT(tarnwick_icons_pixelarticons),  TEXT(tarnwick_icons_antd),
      TEXT(tarnwick_icons_tdesign),        TEXT(tarnwick_icons_mingcute),
      TEXT(tarnwick_icons_hugeicons),      TEXT(tarnwick_icons_mynaui),
      TEXT(tarnwick_icons_files_material), TEXT(tarnwick_icons_files_seti),
  };
  return slot < texts.size() ? texts[slot] : std::string_view{};
}

}  // namespace tarnwick::icons
