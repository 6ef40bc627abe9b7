#pragma once

// What every control looks like, as plain values: colours from the palette and sizes in logical
// pixels. The widgets only paint these, so a look can be checked without drawing a pixel. No Qt
// here: the rest of the program may include this freely.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "theme/color.hpp"
#include "theme/palette.hpp"

namespace tarnwick::ui {

using theme::Color;
using theme::UiPalette;

// Corner radius meaning "as round as the box allows".
inline constexpr float kFullyRounded = 9999.0f;
// Hover fills of filled buttons: 86 % of the fill over the window background.
inline constexpr float kHoverBlend = 0.86f;
// Popups, lists and tooltips never come closer than this to the window's edges.
inline constexpr int kWindowMargin = 8;

enum class Btn : uint8_t { Primary, Secondary, Ghost, Danger };

// One line of a tooltip note; `warn` draws it in the danger colour.
struct NoteLine {
  std::string text;
  bool warn = false;
};

enum class TextKind : uint8_t { Small, Label, Mono };

struct TextStyle {
  float font_px;
  float line_px;
  bool mono;  // "JetBrains Mono" instead of the interface face
};
TextStyle text_style(TextKind kind);

inline constexpr const char* kMonoFamily = "JetBrains Mono";

// A box with an optional fill and border; absent means none at all, not a transparent one.
struct Frame {
  std::optional<Color> fill;
  std::optional<Color> border;  // 1 px on all sides
  float radius = 0;
};

struct ButtonStyle {
  std::optional<Color> rest;  // none for Ghost: only the label shows at rest
  Color hover;
  Color text;
  std::optional<Color> border;
  float height = 30, pad_x = 12, radius = 6, font_px = 13;
  int weight = 500;
};
ButtonStyle button_style(Btn kind, const UiPalette& p);

struct ToggleStyle {
  Color track, knob;
  bool knob_at_end;  // right when on
  float width = 32, height = 18, pad_x = 2, knob_size = 14;
};
ToggleStyle toggle_style(bool on, const UiPalette& p);

struct CheckboxStyle {
  Frame box;
  bool check_icon;  // an unchecked box holds nothing
  Color icon;
  Color label;
  float box_size = 16, icon_size = 12, gap = 8;
};
CheckboxStyle checkbox_style(bool checked, const UiPalette& p);

struct HelpTipStyle {
  Color icon;
  Color hover;
  float size = 18, icon_size = 14;
};
HelpTipStyle help_tip_style(std::span<const NoteLine> lines, const UiPalette& p);

struct KbdStyle {
  Color fill, text;
  float pad_x = 5, radius = 4, font_px = 12;
};
KbdStyle kbd_style(const UiPalette& p);

struct InputBoxStyle {
  Frame frame;
  float height = 32, pad_x = 10;
  float font_px;
  bool mono;
};
InputBoxStyle input_box_style(bool focused, bool mono, const UiPalette& p);

struct ChipStyle {
  std::optional<Color> fill;
  Color dot, text;
  float height = 18, pad_x = 6, radius = 4, gap = 5, dot_size = 6;
};
ChipStyle machine_chip_style(theme::MachineColor tag, bool filled, const UiPalette& p);

struct SegmentStyle {
  Frame frame;  // fill and border only when selected
  Color text;
  float height = 26, pad_x = 12;
};
struct SegmentTrackStyle {
  Color fill;
  float pad = 2, gap = 2, radius = 7;
};
SegmentTrackStyle segment_track_style(const UiPalette& p);
SegmentStyle segment_style(bool selected, const UiPalette& p);

struct CardStyle {
  Frame frame;
  Color hairline;
  float pad_x = 16;
};
CardStyle card_style(const UiPalette& p);

struct NavItemStyle {
  Color content;              // icon and label
  std::optional<Color> rest;  // pressed while active
  Color hover;
  float pad_left, pad_right = 10, height = 32, radius = 6, gap = 8, icon_size = 15;
};
NavItemStyle nav_item_style(bool active, bool indented, const UiPalette& p);

struct FormRowStyle {
  Color label, sub;
  float gap = 24, min_height = 36, label_min_width = 120, column_gap = 2, title_gap = 4;
  float top_pad = 6;  // the label-at-the-top form only
};
FormRowStyle form_row_style(const UiPalette& p);

struct SelectFieldStyle {
  Frame frame;
  Color text, chevron;
  bool chevron_shown;
  float opacity;
  float height = 32, pad_x = 10, gap = 8, chevron_size = 14;
  float list_offset = 34, list_max_height = 260, list_radius = 8;
};
// `shown`: the list is open (only ever while enabled).
SelectFieldStyle select_field_style(bool shown, bool enabled, const UiPalette& p);

struct MenuPanelStyle {
  Frame frame;
  float min_width = 220, max_width = 360, pad_y = 4;
};
MenuPanelStyle menu_panel_style(const UiPalette& p);

struct MenuRowStyle {
  float opacity;               // 0.45 without an action
  std::optional<Color> hover;  // none when disabled
  Color label, hint, icon;
  float height = 30, pad_x = 8, radius = 6, gap = 8, icon_size = 16, dot_size = 7,
        dot_margin = 4.5f;
};
MenuRowStyle menu_item_style(bool enabled, const UiPalette& p);

struct MenuLineStyle {
  Color title, caption, detail, separator;
  float title_top = 4, title_bottom = 2, info_pad_y = 6, info_dot_top = 6, separator_margin = 4;
};
MenuLineStyle menu_line_style(const UiPalette& p);

struct SecretFieldStyle {
  Frame frame;
  Color text;
  std::optional<Color> selection;  // tint behind the whole text
  bool caret;
  Color button_hover, button_icon;
  float height = 32, pad_x = 10, radius = 6, font_px = 13, caret_width = 1.5f, caret_height = 16,
        button_size = 22, button_icon_size = 14, buttons_gap = 2, buttons_margin = 6;
};
SecretFieldStyle secret_field_style(bool focused, bool all_selected, const UiPalette& p);

struct TipStyle {
  Frame frame;
  Color text, warn;
  float pad_y, pad_x, gap = 6, max_width = 320;
};
TipStyle tip_style(bool notes, const UiPalette& p);

}  // namespace tarnwick::ui
