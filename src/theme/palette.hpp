#pragma once

// The interface palettes. Every view takes its colours from a UiPalette; the two built-in ones
// are DARK and LIGHT. Slot numbers matter (settings and machine colours refer to them), so the
// slots are listed once below, in order, with both built-in values.

#include <cstddef>
#include <optional>
#include <string_view>

#include "theme/color.hpp"

namespace tarnwick::theme {

// X(slot, field, dark, light)
#define TARNWICK_UI_PALETTE_SLOTS(X)                \
  X(0, window, 0x0F1012FF, 0xF4F4F5FF)              \
  X(1, panel, 0x151619FF, 0xFFFFFFFF)               \
  X(2, surface, 0x1B1C20FF, 0xFFFFFFFF)             \
  X(3, hover, 0x1F2024FF, 0xEDEDEFFF)               \
  X(4, active, 0x26282DFF, 0xE4E4E7FF)              \
  X(5, border, 0x2A2B31FF, 0xE4E4E7FF)              \
  X(6, border_strong, 0x2F3137FF, 0xD4D4D8FF)       \
  X(7, text, 0xE8E9ECFF, 0x18181BFF)                \
  X(8, text_secondary, 0xA1A4ABFF, 0x52525BFF)      \
  X(9, text_muted, 0x858993FF, 0x6B6B74FF)          \
  X(10, success, 0x3DAA78FF, 0x1F9D63FF)            \
  X(11, selection, 0x4F8CFF29, 0x2F6FEB1F)          \
  X(12, accent, 0x5B95FFFF, 0x2F6FEBFF)             \
  X(13, text_strong, 0xE8E9ECFF, 0x18181BFF)        \
  X(14, base, 0x111214FF, 0xFFFFFFFF)               \
  X(15, danger, 0xD23B41FF, 0xD93036FF)             \
  X(16, on_accent, 0xFFFFFFFF, 0xFFFFFFFF)          \
  X(17, scrim, 0x0000008C, 0x18181B40)              \
  X(18, window_translucent, 0x0F10129E, 0xF4F4F5A6) \
  X(19, panel_translucent, 0x15161980, 0xFFFFFF8C)  \
  X(20, amber, 0xD9A441FF, 0xA76B00FF)              \
  X(21, blue, 0x6E9BF5FF, 0x2F62D0FF)               \
  X(22, violet, 0xA68CF0FF, 0x7047D1FF)             \
  X(23, pink, 0xE07AB0FF, 0xB83A78FF)               \
  X(24, orange, 0xE88A4FFF, 0xC0561BFF)             \
  X(25, slate, 0x9AA3B2FF, 0x5B6475FF)              \
  X(26, tool_terminal, 0x6E9BF5FF, 0x2F62D0FF)      \
  X(27, tool_files, 0xD9A441FF, 0xA76B00FF)         \
  X(28, tool_snippets, 0xE88A4FFF, 0xC0561BFF)      \
  X(29, tool_tunnels, 0x4FB0C6FF, 0x1C7F95FF)       \
  X(30, tool_info, 0xE07AB0FF, 0xB83A78FF)          \
  X(31, tool_web, 0x8B8FF0FF, 0x4F4FD0FF)           \
  X(32, tool_ai, 0xB78AF0FF, 0x8A3FD1FF)

// The colour tag of a machine; tag n is palette slot 20 + n.
enum class MachineColor : uint8_t {
  Amber = 0,
  Blue = 1,
  Violet = 2,
  Pink = 3,
  Orange = 4,
  Slate = 5
};

struct UiPalette {
#define TARNWICK_UI_FIELD(slot, field, dark, light) Color field;
  TARNWICK_UI_PALETTE_SLOTS(TARNWICK_UI_FIELD)
#undef TARNWICK_UI_FIELD
  bool light = false;

  static constexpr size_t kSlots = 33;

  // The colour in slot 0..32; slots past the end give a transparent black.
  Color slot(size_t n) const;
  Color machine(MachineColor tag) const { return slot(20 + static_cast<size_t>(tag)); }

  // The tool colour for "terminal", "files", "snippets", "tunnels", "info", "web" or "ai" (exact
  // bytes); absent for any other id.
  static std::optional<Color> tool(const UiPalette& palette, std::string_view id);

  friend bool operator==(const UiPalette&, const UiPalette&) = default;
};

extern const UiPalette DARK;
extern const UiPalette LIGHT;

}  // namespace tarnwick::theme
