#pragma once

// The resolved appearance every view reads while drawing, built from the settings, and the
// derived schemes and palettes behind it. Derived values are made once per key and live until
// the process ends, so references to them never dangle and repeated calls cost a short search.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "terminal/rail/rail.hpp"
#include "theme/color.hpp"
#include "theme/palette.hpp"
#include "theme/scheme.hpp"
#include "vt/types.hpp"

namespace tarnwick::ui {

using theme::TerminalScheme;

// The decoded window background picture; defined where pictures are drawn (Qt side).
struct Backdrop;

struct IconColors {
  std::optional<theme::Color> custom;
  std::map<std::string, theme::Color, std::less<>> tools;
  config::settings::IconColor mode = config::settings::IconColor::Gray;

  static IconColors from_settings(const config::settings::Icons& icons);
  // The colour of a rail tool's icon.
  theme::Color rail(std::string_view tool_id, const theme::UiPalette& palette) const;
};

struct Look {
  config::settings::Background background;
  config::settings::LocalTerminal local_terminal;
  std::shared_ptr<const Backdrop> backdrop;  // absent in a freshly built look
  std::optional<theme::Color> focus_frame_color;
  IconColors icon_colors;
  rail::Rails rails;  // without extension tools; the shell adds the enabled ones
  uint32_t scrollback = 10000;
  vt::CursorShape cursor_shape = vt::CursorShape::Bar;
  config::settings::CopyMode copy = config::settings::CopyMode::CtrlShift;
  config::settings::RemoteCopy remote_copy = config::settings::RemoteCopy::Off;
  bool cursor_blink = true, smooth_cursor = false, auto_reconnect = true, paste_ctrl_v = false,
       paste_right = false, paste_middle = false, right_click_menu = true, wheel_zoom = true,
       program_colors = true, option_as_meta = false;
  config::settings::TerminalFont font;
  const theme::UiPalette* palette = &theme::DARK;
  const TerminalScheme* dark_scheme = &theme::TARNWICK_DARK;
  const TerminalScheme* light_scheme = &theme::TARNWICK_LIGHT;
  float opacity = 1.0f;
  uint32_t sysinfo_interval = 2;
  bool light = false;
  bool panels_follow_scheme = true;
  bool focus_frame = true;

  const TerminalScheme& scheme() const { return light ? *light_scheme : *dark_scheme; }
  // The palette of panels that follow the terminal colours when the user asked for that.
  const theme::UiPalette& panel_palette(bool picture_loaded) const;
};

namespace prefs {
// `system_dark` matters only for the "system" theme; `translucent`: the window is drawn
// blurred or transparent; `blurred`: the compositor blurs what shows through it. Dialogs and
// menus are translucent only where it does: through a plain see-through window the desktop's
// own text would show sharp behind their labels.
Look look(const config::Settings& settings, bool system_dark, bool translucent,
          bool blurred = false);
// The scheme with its foreground pushed toward black or white; `boost` 0..1.
const TerminalScheme& boosted(const TerminalScheme& scheme, float boost);
// A scheme by its name among the schemes the program knows.
const TerminalScheme* find_scheme(std::string_view name);
}  // namespace prefs

namespace look {
const theme::UiPalette& translucent(const theme::UiPalette& palette, bool popups, float opacity);
const theme::UiPalette& scheme_palette(const TerminalScheme& scheme, float opacity);

// The application-wide look. Only the shell installs one; every view reads it.
void install(Look look);
const Look& current();

// "#RRGGBB" only, opaque; anything else (empty, short, with alpha, no "#") gives none.
std::optional<theme::Color> parse_hex(std::string_view text);
// "#RGB", "#RRGGBB" or "#RRGGBBAA" with the alpha made opaque; none when unreadable.
std::optional<theme::Color> parse_color(std::string_view text);

// How Qt's own inputs (line edits, editors, scroll bars) follow the palette.
struct ComponentTheme {
  bool dark;
  theme::Color background, border, input_border, foreground, cursor, muted, focus_ring, selection;
  float font_px = 13;
  // the code editor
  theme::Color editor_background, editor_foreground, active_line, line_numbers, active_line_number,
      gutter;
};
ComponentTheme component_theme(const theme::UiPalette& palette);
}  // namespace look

}  // namespace tarnwick::ui
