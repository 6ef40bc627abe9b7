/*
 * Expands the single slot table three ways at compile time: into the values of DARK and LIGHT,
 * into member pointers indexed by slot number, and into a check that the numbering has no gap. The
 * lookups by slot or tool id go through member pointers, so one table serves either palette.
 */
#include "theme/palette.hpp"

#include <array>

namespace tarnwick::theme {
namespace {

constexpr UiPalette make(bool light) {
  UiPalette p{};
#define TARNWICK_UI_FILL(slot, field, dark_value, light_value) \
  p.field = Color{light ? uint32_t{light_value} : uint32_t{dark_value}};
  TARNWICK_UI_PALETTE_SLOTS(TARNWICK_UI_FILL)
#undef TARNWICK_UI_FILL
  p.light = light;
  return p;
}

// Slot order is the order of the table; a gap or a repeat would shift every later slot.
constexpr std::array<Color UiPalette::*, UiPalette::kSlots> kFields = {
#define TARNWICK_UI_MEMBER(slot, field, dark, light) &UiPalette::field,
    TARNWICK_UI_PALETTE_SLOTS(TARNWICK_UI_MEMBER)
#undef TARNWICK_UI_MEMBER
};

// The row's own number is compared with a running count: if row 5 were removed, row 6 would meet
// an expected 5 and the build would stop. The final comparison ties the table's length to kSlots.
constexpr bool slots_in_order() {
  size_t expected = 0;
  bool ok = true;
#define TARNWICK_UI_CHECK(slot, field, dark, light) ok = ok && (slot == expected++);
  TARNWICK_UI_PALETTE_SLOTS(TARNWICK_UI_CHECK)
#undef TARNWICK_UI_CHECK
  return ok && expected == UiPalette::kSlots;
}
static_assert(slots_in_order(), "palette slots must be numbered 0..32 in order");

struct ToolSlot {
  std::string_view id;
  Color UiPalette::*field;
};
constexpr std::array<ToolSlot, 7> kTools = {{
    {"terminal", &UiPalette::tool_terminal},
    {"files", &UiPalette::tool_files},
    {"snippets", &UiPalette::tool_snippets},
    {"tunnels", &UiPalette::tool_tunnels},
    {"info", &UiPalette::tool_info},
    {"web", &UiPalette::tool_web},
    {"ai", &UiPalette::tool_ai},
}};

}  // namespace

constinit const UiPalette DARK = make(false);
constinit const UiPalette LIGHT = make(true);

Color UiPalette::slot(size_t n) const {
  // The bound comes first because kFields has no element 33.
  if (n >= kSlots) return Color{0};
  return this->*kFields[n];
}

std::optional<Color> UiPalette::tool(const UiPalette& palette, std::string_view id) {
  for (const auto& t : kTools) {
    if (t.id == id) return palette.*t.field;
  }
  return std::nullopt;
}

}  // namespace tarnwick::theme
