#pragma once

// Turns mouse events into reports in the tracking mode and format the program chose (X10, normal,
// button-event, any-event; default, UTF-8, SGR, URXVT, SGR-pixels), and decides whether an event
// is reported at all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine {

class Terminal;

enum class MouseAction : int32_t { press = 0, release = 1, motion = 2 };

enum class MouseButton : int32_t {
  left = 1,
  right = 2,
  middle = 3,
  four = 4,   // wheel up
  five = 5,   // wheel down
  six = 6,    // wheel left
  seven = 7,  // wheel right
};

enum class MouseOption : uint16_t { size = 2, any_button_pressed = 3, track_last_cell = 4 };

enum class MouseTracking : uint8_t { none, x10, normal, button, any };
enum class MouseFormat : uint8_t { x10, utf8, sgr, urxvt, sgr_pixels };

// The screen as the encoder sees it, in whole pixels.
struct MouseSize {
  uint32_t screen_width = 0;
  uint32_t screen_height = 0;
  uint32_t cell_width = 1;
  uint32_t cell_height = 1;
  uint32_t padding_top = 0;
  uint32_t padding_bottom = 0;
  uint32_t padding_right = 0;
  uint32_t padding_left = 0;
};

class MouseEvent {
 public:
  static Status create(std::unique_ptr<MouseEvent>& out);

  void set_action(MouseAction action) { action_ = action; }
  void set_button(MouseButton button) { button_ = button; }
  void clear_button() { button_.reset(); }
  void set_mods(uint8_t mods) { mods_ = mods; }  // ModBits
  void set_position(float x, float y) {
    x_ = x;
    y_ = y;
  }  // pixels of the screen

  MouseAction action() const { return action_; }
  std::optional<MouseButton> button() const { return button_; }
  uint8_t mods() const { return mods_; }
  float x() const { return x_; }
  float y() const { return y_; }

 private:
  MouseEvent() = default;
  MouseAction action_ = MouseAction::press;
  std::optional<MouseButton> button_;
  uint8_t mods_ = 0;
  float x_ = 0, y_ = 0;
};

class MouseEncoder {
 public:
  static Status create(std::unique_ptr<MouseEncoder>& out);

  void set_from_terminal(const Terminal& terminal);
  void set_size(const MouseSize& size) { size_ = size; }
  void set_any_button_pressed(bool pressed) { any_button_pressed_ = pressed; }
  // Report motion only when the pointer enters another cell.
  void set_track_last_cell(bool track) { track_last_cell_ = track; }
  void set_tracking(MouseTracking tracking, MouseFormat format) {
    tracking_ = tracking;
    format_ = format;
  }

  // Writes the report into `out`; `written` 0 means nothing is reported. Not const: remembers the
  // last reported cell for motion filtering.
  Status encode(const MouseEvent& event, std::span<char> out, size_t& written);

 private:
  MouseEncoder() = default;
  MouseTracking tracking_ = MouseTracking::none;
  MouseFormat format_ = MouseFormat::x10;
  MouseSize size_;
  bool any_button_pressed_ = false;
  bool track_last_cell_ = false;
  std::optional<std::pair<int32_t, int32_t>> last_cell_;
};

}  // namespace tarnwick::vt::engine
