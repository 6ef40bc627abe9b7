/*
 * Plain values with usable defaults, filled in one go by from_look and comparable as a whole, so a
 * holder can tell whether a setting it uses has changed.
 */
#pragma once
// The view's copy of the [terminal] settings, as the look holds them.

#include <cstdint>

#include "config/settings.hpp"
#include "vt/types.hpp"

namespace tarnwick::ui {
// Named only, as from_look takes it by reference; options.cpp includes the full type.
struct Look;
}

namespace tarnwick::terminal_view {

struct TerminalOptions {
  uint64_t scrollback = 10000;
  vt::CursorShape cursor_style = vt::CursorShape::Bar;
  config::settings::CopyMode copy = config::settings::CopyMode::CtrlShift;
  config::settings::RemoteCopy remote_copy = config::settings::RemoteCopy::Off;
  bool cursor_blink = true;
  bool smooth_cursor = false;
  bool auto_reconnect = true;
  bool paste_ctrl_v = false;
  bool paste_right = false;
  bool paste_middle = false;
  bool right_click_menu = true;
  bool wheel_zoom = true;
  bool program_colors = true;
  bool option_as_meta = false;

  static TerminalOptions from_look(const ui::Look& look);
  bool operator==(const TerminalOptions&) const = default;
};

}  // namespace tarnwick::terminal_view
