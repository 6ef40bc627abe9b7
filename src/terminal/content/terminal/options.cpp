/*
 * Copies the terminal settings out of the look into a value of the view's own.
 */
#include "terminal/content/terminal/options.hpp"

#include "terminal/ui/look.hpp"

namespace tarnwick::terminal_view {

TerminalOptions TerminalOptions::from_look(const ui::Look& l) {
  TerminalOptions o;
  // Copied field by field: a setting added to TerminalOptions keeps its default until it gets a
  // line here too.
  o.scrollback = l.scrollback;
  o.cursor_style = l.cursor_shape;
  o.copy = l.copy;
  o.remote_copy = l.remote_copy;
  o.cursor_blink = l.cursor_blink;
  o.smooth_cursor = l.smooth_cursor;
  o.auto_reconnect = l.auto_reconnect;
  o.paste_ctrl_v = l.paste_ctrl_v;
  o.paste_right = l.paste_right;
  o.paste_middle = l.paste_middle;
  o.right_click_menu = l.right_click_menu;
  o.wheel_zoom = l.wheel_zoom;
  o.program_colors = l.program_colors;
  o.option_as_meta = l.option_as_meta;
  return o;
}

}  // namespace tarnwick::terminal_view
