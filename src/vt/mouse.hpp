#pragma once

// One mouse event to the report the program asked for. The view has fractional cells; the
// engine counts whole pixels, so the encoder describes a virtual screen whose cells are whole
// pixels and maps the pointer into it. The engine decides whether an event is reported at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/result.hpp"
#include "vt/engine/mouse_encoder.hpp"
#include "vt/types.hpp"

namespace tarnwick::vt {

class Terminal;

// Where the cell grid lies in the view, in the view's logical pixels.
struct GridGeometry {
  float cell_width = 0;
  float cell_height = 0;
  float pad_x = 0;  // margin left of the grid, and equally right of it
  float pad_y = 0;  // margin above the grid, and equally below it
  float width = 0;  // the whole view, margins included
  float height = 0;
  friend bool operator==(const GridGeometry&, const GridGeometry&) = default;
};

enum class MouseAction : uint8_t { Press = 0, Release = 1, Motion = 2 };

enum class MouseButton : uint8_t {
  Left = 0,
  Middle = 1,
  Right = 2,
  WheelUp = 3,
  WheelDown = 4,
  WheelLeft = 5,
  WheelRight = 6,
  None = 255,  // a motion with nothing pressed
};

struct MouseInput {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool super_key = false;
  float x = 0;  // relative to the view's top-left corner
  float y = 0;
  MouseAction action = MouseAction::Press;
  MouseButton button = MouseButton::None;
};

class MouseEncoder {
 public:
  static base::Result<MouseEncoder, Error> create();
  ~MouseEncoder();
  MouseEncoder(MouseEncoder&&) noexcept;
  MouseEncoder& operator=(MouseEncoder&&) noexcept;
  MouseEncoder(const MouseEncoder&) = delete;
  MouseEncoder& operator=(const MouseEncoder&) = delete;

  // At most 64 bytes; empty when nothing is reported. `any_button_pressed`: a button is held
  // and this event is not its release.
  std::string encode(Terminal& terminal, const GridGeometry& geometry, const MouseInput& input,
                     bool any_button_pressed);

  // The virtual screen told to the engine for `geometry`, and where a view position lands on
  // it. Exposed so the arithmetic can be checked on its own.
  static engine::MouseSize screen_of(const GridGeometry& geometry);
  static std::pair<float, float> position_of(const GridGeometry& geometry, float x, float y);

 private:
  MouseEncoder() = default;
  std::unique_ptr<engine::MouseEncoder> encoder_;
  std::unique_ptr<engine::MouseEvent> event_;
  std::optional<GridGeometry> last_geometry_;
  std::optional<uint16_t> last_modes_;
};

}  // namespace tarnwick::vt
