/*
 * Turns one pointer event into a mouse report for the program. encode() first drops events the
 * tracking mode does not ask for, then maps the pixel position to a grid cell, builds a button
 * code from button, action and modifiers, and writes it in the chosen format. Tracking mode and
 * format come from set_from_terminal(), while the cell mapping needs the size to be set. The
 * encoder remembers the last cell, so the result can depend on earlier calls.
 */
#include "vt/engine/mouse_encoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "vt/engine/fault.hpp"
#include "vt/engine/terminal_impl.hpp"
#include "vt/engine/utf8.hpp"

namespace tarnwick::vt::engine {

Status MouseEvent::create(std::unique_ptr<MouseEvent>& out) {
  if (Status s = fault::check(fault::Call::mouse_event_new); s != Status::ok) return s;
  out.reset(new MouseEvent());
  return Status::ok;
}

Status MouseEncoder::create(std::unique_ptr<MouseEncoder>& out) {
  if (Status s = fault::check(fault::Call::mouse_encoder_new); s != Status::ok) return s;
  out.reset(new MouseEncoder());
  return Status::ok;
}

void MouseEncoder::set_from_terminal(const Terminal& terminal) {
  const TerminalCore& c = *terminal.impl().core;
  // Both tables are indexed by the numbers that TerminalCore::set_dec_mode stores, so their order
  // must match it: tracking 2 is mode 1000 and format 2 is mode 1006. The clamp to 4 keeps the
  // index inside the five entries.
  static constexpr MouseTracking tracking[] = {MouseTracking::none, MouseTracking::x10,
                                               MouseTracking::normal, MouseTracking::button,
                                               MouseTracking::any};
  static constexpr MouseFormat format[] = {MouseFormat::x10, MouseFormat::utf8, MouseFormat::sgr,
                                           MouseFormat::urxvt, MouseFormat::sgr_pixels};
  tracking_ = tracking[std::min<uint8_t>(c.modes.mouse_tracking, 4)];
  format_ = format[std::min<uint8_t>(c.modes.mouse_format, 4)];
}

Status MouseEncoder::encode(const MouseEvent& ev, std::span<char> out, size_t& written) {
  if (Status s = fault::check(fault::Call::mouse_encode); s != Status::ok) return s;
  // From here on, an event that is not reported returns ok with written at 0.
  written = 0;
  if (tracking_ == MouseTracking::none) return Status::ok;
  const MouseAction action = ev.action();
  const std::optional<MouseButton> button = ev.button();
  // Relies on the enum order: buttons four to seven, coded 64 to 67 below, come after the ordinary
  // ones.
  const bool wheel = button && *button >= MouseButton::four;

  // Which events this tracking mode reports.
  switch (tracking_) {
    case MouseTracking::x10:
      if (action != MouseAction::press || !button || wheel) return Status::ok;
      break;
    case MouseTracking::normal:
      if (action == MouseAction::motion) return Status::ok;
      break;
    case MouseTracking::button:
      if (action == MouseAction::motion && !(any_button_pressed_ && button)) return Status::ok;
      break;
    default: break;
  }
  // A wheel step is a single press, with no release to report.
  if (wheel && action == MouseAction::release) return Status::ok;

  // Position to cell (0-based); outside the grid clamps to its edge, as the pointer is grabbed.
  uint32_t cw = std::max<uint32_t>(size_.cell_width, 1),
           ch = std::max<uint32_t>(size_.cell_height, 1);
  // Signed 64-bit arithmetic lets padding wider than the screen go negative instead of wrapping;
  // the grid then counts as one cell.
  int64_t grid_w = int64_t(size_.screen_width) - size_.padding_left - size_.padding_right;
  int64_t grid_h = int64_t(size_.screen_height) - size_.padding_top - size_.padding_bottom;
  int32_t cols = static_cast<int32_t>(std::max<int64_t>(grid_w / cw, 1));
  int32_t rows = static_cast<int32_t>(std::max<int64_t>(grid_h / ch, 1));
  double px = double(ev.x()) - size_.padding_left, py = double(ev.y()) - size_.padding_top;
  // With width 800, padding 4 on each side and cells of 10, there are 792 / 10 = 79 columns. A
  // pointer at x 795 falls in the leftover strip, floor(79.1) = 79, and is clamped to column 78.
  int32_t col = static_cast<int32_t>(std::clamp<double>(std::floor(px / cw), 0, cols - 1));
  int32_t row = static_cast<int32_t>(std::clamp<double>(std::floor(py / ch), 0, rows - 1));

  if (action == MouseAction::motion && track_last_cell_ && last_cell_ && last_cell_->first == col &&
      last_cell_->second == row)
    return Status::ok;
  // Presses and releases are recorded too, so a small movement inside the clicked cell is also
  // filtered.
  last_cell_ = std::make_pair(col, row);

  uint32_t code;
  if (!button) {
    code = 3;
  } else {
    switch (*button) {
      case MouseButton::left: code = 0; break;
      case MouseButton::middle: code = 1; break;
      case MouseButton::right: code = 2; break;
      case MouseButton::four: code = 64; break;
      case MouseButton::five: code = 65; break;
      case MouseButton::six: code = 66; break;
      case MouseButton::seven: code = 67; break;
      default: code = 3; break;
    }
  }
  const bool sgr = format_ == MouseFormat::sgr || format_ == MouseFormat::sgr_pixels;
  // The older formats cannot say which button was released. The SGR ones keep the button and mark
  // the release with a final m.
  if (action == MouseAction::release && !sgr) code = 3;
  // The parts add up: dragging left with ctrl held is 0 + 32 + 16 = 48, and moving with no button
  // is 3 + 32 = 35.
  if (action == MouseAction::motion) code += 32;
  if (tracking_ != MouseTracking::x10) {
    uint8_t m = ev.mods();
    if (m & mod_shift) code += 4;
    if (m & mod_alt) code += 8;
    if (m & mod_ctrl) code += 16;
  }

  char buf[64];
  int n = 0;
  switch (format_) {
    case MouseFormat::x10: {
      // One byte per value: coordinates past 223 cannot be sent.
      if (col + 1 + 32 > 255 || row + 1 + 32 > 255) return Status::ok;
      // Values are offset by 32 to stay clear of control characters, and cells count from 1: a
      // left press in the top left cell sends a space and then "!!".
      n = std::snprintf(buf, sizeof buf, "\x1b[M%c%c%c", char(32 + code), char(32 + col + 1),
                        char(32 + row + 1));
      break;
    }
    case MouseFormat::utf8: {
      // 2047 is the largest code point that fits in two UTF-8 bytes, so the report is at most 9
      // bytes and fits buf.
      if (col + 1 + 32 > 2047 || row + 1 + 32 > 2047) return Status::ok;
      std::string s = "\x1b[M";
      utf8_append(s, 32 + code);
      utf8_append(s, uint32_t(32 + col + 1));
      utf8_append(s, uint32_t(32 + row + 1));
      n = static_cast<int>(s.size());
      std::memcpy(buf, s.data(), s.size());
      break;
    }
    case MouseFormat::sgr:
      n = std::snprintf(buf, sizeof buf, "\x1b[<%u;%d;%d%c", code, col + 1, row + 1,
                        action == MouseAction::release ? 'm' : 'M');
      break;
    case MouseFormat::urxvt:
      // Only the button code carries the offset of 32; the coordinates are plain decimal numbers.
      // A left press at column 4, row 2 gives CSI 32;5;3M.
      n = std::snprintf(buf, sizeof buf, "\x1b[%u;%d;%dM", 32 + code, col + 1, row + 1);
      break;
    case MouseFormat::sgr_pixels: {
      // Pixels are counted from 1 inside the padding and clamped to the grid area, so a width of
      // 792 gives 1 to 792.
      int32_t x = static_cast<int32_t>(
          std::clamp<double>(std::floor(px), 0, double(grid_w > 0 ? grid_w - 1 : 0)));
      int32_t y = static_cast<int32_t>(
          std::clamp<double>(std::floor(py), 0, double(grid_h > 0 ? grid_h - 1 : 0)));
      n = std::snprintf(buf, sizeof buf, "\x1b[<%u;%d;%d%c", code, x + 1, y + 1,
                        action == MouseAction::release ? 'm' : 'M');
      break;
    }
  }
  if (n <= 0) return Status::ok;
  // Set before the size check, so out_of_space tells the caller how much room is needed.
  written = size_t(n);
  if (out.size() < written) return Status::out_of_space;
  std::memcpy(out.data(), buf, written);
  return Status::ok;
}

}  // namespace tarnwick::vt::engine
