// Terminal modes, screen switching, saved cursors and resets.

#include <algorithm>

#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {

namespace {
constexpr uint8_t kTrackX10 = 1, kTrackNormal = 2, kTrackButton = 3, kTrackAny = 4;
}

void TerminalCore::set_dec_mode(uint32_t mode, bool on) {
  switch (mode) {
    case 1: modes.cursor_keys = on; break;
    case 3:
      // The column count belongs to the window, not the program: like tmux and libvterm the
      // switch is remembered (for DECRQM) but changes nothing on screen.
      if (modes.allow_column) modes.column_132 = on;
      break;
    case 5:
      if (modes.reverse_video != on) ++render_epoch;
      modes.reverse_video = on;
      break;
    case 6:
      modes.origin = on;
      move_to(on && modes.lr_margins ? left : 0, on ? top : 0);
      break;
    case 7:
      // A wait to wrap outlives autowrap turned off and on again; while it is off, the next
      // character overwrites the last column and ends the wait (put_cell).
      modes.autowrap = on;
      break;
    case 9: modes.mouse_tracking = on ? kTrackX10 : 0; break;
    case 12: modes.cursor_blink = on; break;
    case 25: modes.cursor_visible = on; break;
    case 40: modes.allow_column = on; break;
    case 45: modes.reverse_wrap = on; break;
    case 47: switch_screen(on, false, false); break;
    case 66: modes.keypad_app = on; break;
    case 67: modes.backarrow_bs = on; break;
    case 69:
      modes.lr_margins = on;
      if (!on) {
        left = 0;
        right = cols - 1;
      }
      break;
    case 1000: modes.mouse_tracking = on ? kTrackNormal : 0; break;
    case 1002: modes.mouse_tracking = on ? kTrackButton : 0; break;
    case 1003: modes.mouse_tracking = on ? kTrackAny : 0; break;
    case 1004: modes.focus_events = on; break;
    case 1005:
      modes.mouse_format = on ? 1 : (modes.mouse_format == 1 ? 0 : modes.mouse_format);
      break;
    case 1006:
      modes.mouse_format = on ? 2 : (modes.mouse_format == 2 ? 0 : modes.mouse_format);
      break;
    case 1015:
      modes.mouse_format = on ? 3 : (modes.mouse_format == 3 ? 0 : modes.mouse_format);
      break;
    case 1016:
      modes.mouse_format = on ? 4 : (modes.mouse_format == 4 ? 0 : modes.mouse_format);
      break;
    case 1007: modes.alt_scroll = on; break;
    case 1034: modes.meta_8bit = on; break;
    case 1036:
    case 1039: modes.alt_esc = on; break;
    case 1047: switch_screen(on, on, false); break;
    case 1048:
      if (on)
        save_cursor();
      else
        restore_cursor();
      break;
    case 1049: switch_screen(on, on, true); break;
    case 2004: modes.bracketed_paste = on; break;
    case 2026:
      if (on && !modes.sync_output) sync_since = std::chrono::steady_clock::now();
      modes.sync_output = on;
      break;
    case 2027: modes.grapheme_cluster = on; break;
    case 2031: modes.color_scheme_reports = on; break;
    case 2048:
      modes.in_band_resize = on;
      if (on && sized)
        reply_fmt("\x1b[48;%u;%u;%u;%ut", rows, cols, unsigned(rows * cell_h),
                  unsigned(cols * cell_w));
      break;
    default: break;
  }
}

std::optional<bool> TerminalCore::dec_mode(uint32_t mode) const {
  switch (mode) {
    case 1: return modes.cursor_keys;
    case 3: return modes.column_132;
    case 5: return modes.reverse_video;
    case 6: return modes.origin;
    case 7: return modes.autowrap;
    case 9: return modes.mouse_tracking == kTrackX10;
    case 12: return modes.cursor_blink;
    case 25: return modes.cursor_visible;
    case 40: return modes.allow_column;
    case 45: return modes.reverse_wrap;
    case 47:
    case 1047: return alt_active();
    case 66: return modes.keypad_app;
    case 67: return modes.backarrow_bs;
    case 69: return modes.lr_margins;
    case 1000: return modes.mouse_tracking == kTrackNormal;
    case 1002: return modes.mouse_tracking == kTrackButton;
    case 1003: return modes.mouse_tracking == kTrackAny;
    case 1004: return modes.focus_events;
    case 1005: return modes.mouse_format == 1;
    case 1006: return modes.mouse_format == 2;
    case 1015: return modes.mouse_format == 3;
    case 1016: return modes.mouse_format == 4;
    case 1007: return modes.alt_scroll;
    case 1034: return modes.meta_8bit;
    case 1036:
    case 1039: return modes.alt_esc;
    case 1048: return false;
    case 1049: return alt_active();
    case 2004: return modes.bracketed_paste;
    case 2026: return modes.sync_output;
    case 2027: return modes.grapheme_cluster;
    case 2031: return modes.color_scheme_reports;
    case 2048: return modes.in_band_resize;
    default: return std::nullopt;
  }
}

void TerminalCore::set_ansi_mode(uint32_t mode, bool on) {
  if (mode == 4)
    modes.insert = on;
  else if (mode == 20)
    modes.newline = on;
}

std::optional<bool> TerminalCore::ansi_mode(uint32_t mode) const {
  if (mode == 4) return modes.insert;
  if (mode == 20) return modes.newline;
  return std::nullopt;
}

void TerminalCore::switch_screen(bool alt, bool clear, bool save_restore) {
  if (alt == alt_active()) {
    if (alt && clear) {
      for (uint16_t y = 0; y < rows; ++y) clear_cells(y, 0, cols);
    }
    return;
  }
  // The cursor crosses to the other screen whole: where it stands and whether it waits to wrap
  // there. A wait left behind on the screen it comes back to would belong to another place.
  const uint16_t x = scr->x, y = scr->y;
  const bool wait = scr->pending_wrap;
  if (alt) {
    if (save_restore) save_cursor();
    scr = &alternate;
    // The alternate screen starts where the cursor was (xterm keeps the position).
    scr->x = x;
    scr->y = y;
    scr->pending_wrap = wait;
    if (clear) {
      for (uint16_t r = 0; r < rows; ++r) clear_row(alternate.at(r));
    }
    viewport_offset = 0;
  } else {
    if (clear) {
      // 1047/1049 clear the alternate screen on leaving it.
      for (uint16_t r = 0; r < rows; ++r) clear_row(alternate.at(r));
    }
    scr = &primary;
    scr->x = x;
    scr->y = y;
    scr->pending_wrap = wait;
    if (save_restore) restore_cursor();
  }
  last_cell_valid = false;
  if (selection) {
    selection.reset();
    ++selection_epoch;
  }
  ++render_epoch;
}

void TerminalCore::save_cursor() {
  SavedCursor& s = scr->saved;
  s.x = scr->x;
  s.y = scr->y;
  s.pen = pen;
  s.pending_wrap = scr->pending_wrap;
  s.origin = modes.origin;
  s.g = g;
  s.gl = gl;
  s.valid = true;
}

void TerminalCore::restore_cursor() {
  SavedCursor& s = scr->saved;
  if (!s.valid) {
    // Nothing saved: the defaults, as a VT does.
    pen = Pen{};
    modes.origin = false;
    g = {};
    gl = 0;
    move_to(0, 0);
    return;
  }
  pen = s.pen;
  modes.origin = s.origin;
  g = s.g;
  gl = s.gl;
  scr->x = std::min<uint16_t>(s.x, cols - 1);
  scr->y = std::min<uint16_t>(s.y, rows - 1);
  // A wait saved at a right margin is as real as one at the last column: dropped, the next
  // character would overwrite the last one printed. A resize since the save has already settled
  // it (stand_after); turning autowrap off since then ends it, as it ends a live one.
  scr->pending_wrap = s.pending_wrap && modes.autowrap;
}

void TerminalCore::reset_tabs() {
  tabs.assign(cols, false);
  for (uint16_t x = 8; x < cols; x += 8) tabs[x] = true;
}

void TerminalCore::reset_margins() {
  top = 0;
  bottom = rows - 1;
  left = 0;
  right = cols - 1;
}

void TerminalCore::soft_reset() {
  modes.cursor_visible = true;
  modes.insert = false;
  modes.origin = false;
  modes.autowrap = true;
  modes.cursor_keys = false;
  modes.keypad_app = false;
  modes.lr_margins = false;
  reset_margins();
  pen = Pen{};
  g = {};
  gl = 0;
  single_shift = -1;
  primary.saved = SavedCursor{};
  alternate.saved = SavedCursor{};
  // The cursor stays, and a wait to wrap with it.
  program_style.reset();
  program_blink.reset();
}

void TerminalCore::full_reset() {
  if (alt_active()) switch_screen(false, true, false);
  bool had_reverse = modes.reverse_video;
  modes = Modes{};
  if (had_reverse) ++render_epoch;
  reset_margins();
  pen = Pen{};
  g = {};
  gl = 0;
  single_shift = -1;
  reset_tabs();
  for (Screen* s : {&primary, &alternate}) {
    s->saved = SavedCursor{};
    s->kitty_depth = 0;
    s->x = s->y = 0;
    s->pending_wrap = false;
  }
  for (uint16_t y = 0; y < rows; ++y) clear_cells(y, 0, cols);
  history.clear();
  mark_cleared();
  viewport_offset = 0;
  ++layout_generation;
  ovr_fg.reset();
  ovr_bg.reset();
  ovr_cursor.reset();
  ovr_palette.fill(std::nullopt);
  program_style.reset();
  program_blink.reset();
  modify_other_keys = 0;
  last_printed = 0;
  last_cell_valid = false;
  pwd.clear();
  if (selection) {
    selection.reset();
    ++selection_epoch;
  }
  ++render_epoch;
}

}  // namespace tarnwick::vt::engine
