/*
 * Translates pointer events from a view with fractional cells into the engine's whole-pixel
 * coordinates and returns the bytes of the report. Layout does the shared arithmetic: screen_of()
 * uses it to size the virtual screen and position_of() to place the pointer, so both must be given
 * the same geometry. encode() keeps the last modes and geometry and reconfigures the engine's
 * encoder only when they differ, whereas the button state, modifiers and position are set for each
 * event.
 */
#include "vt/mouse.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "vt/engine/engine.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::vt {
namespace {

using engine::Status;

// The modes that change whether and how the engine reports; the encoder is refreshed from the
// terminal only when one of them changes.
constexpr std::array<uint16_t, 8> kMouseModes = {9, 1000, 1002, 1003, 1005, 1006, 1015, 1016};

float round_half_away(float v) { return std::round(v); }

uint32_t to_u32(float v) {
  // Converting a negative, NaN or too large float to an unsigned integer is undefined behaviour,
  // so those cases are settled before the cast. The limit below is the largest float under 2^32;
  // anything above it saturates.
  if (!(v > 0.0f)) return 0;  // negative or NaN
  if (v > 4294967040.0f) return 4294967295u;
  return static_cast<uint32_t>(v);
}

struct Layout {
  float cw = 0, ch = 0;        // view cell size
  float cw_px = 1, ch_px = 1;  // whole-pixel cell size
  float cols = 0, rows = 0;    // fractional grid size
  float left = 0, top = 0;
  float grid_w = 0, grid_h = 0;

  // Divides by the cell size, so the cells must not be zero; encode() returns before this for
  // cells under 1.
  explicit Layout(const GridGeometry& g) : cw(g.cell_width), ch(g.cell_height) {
    cw_px = std::max(round_half_away(g.cell_width), 1.0f);
    ch_px = std::max(round_half_away(g.cell_height), 1.0f);
    cols = std::max((g.width - 2 * g.pad_x) / g.cell_width, 0.0f);
    rows = std::max((g.height - 2 * g.pad_y) / g.cell_height, 0.0f);
    left = round_half_away(std::max(g.pad_x, 0.0f));
    top = round_half_away(std::max(g.pad_y, 0.0f));
    // Whole columns and the leftover part are floored separately to give a whole-pixel width. With
    // 7.5 wide cells, a view 104 wide and a margin of 5, cols is 94 / 7.5 = 12.53 and cw_px is 8,
    // so grid_w is 96 + 4 = 100.
    grid_w = std::floor(cols) * cw_px + std::floor((cols - std::floor(cols)) * cw_px);
    grid_h = std::floor(rows) * ch_px + std::floor((rows - std::floor(rows)) * ch_px);
  }

  // Inside the grid distances scale to whole-pixel cells; outside it they stay 1:1, so a
  // pointer in the margin keeps its true distance from the grid.
  static float map(float v, float cell, float px, float count) {
    if (v < 0) return v;
    if (v <= cell * count) return v / cell * px;
    // The branches meet at the grid's far edge, where both give count * px, so the pointer does
    // not jump there. With 7.5 wide cells drawn as 8 and 12.53 columns, 30 maps to 32, and 99,
    // which is 5 past the edge at 94, maps to about 105.3.
    return (v - cell * count) + count * px;
  }
  float map_x(float v) const { return map(v, cw, cw_px, cols); }
  float map_y(float v) const { return map(v, ch, ch_px, rows); }
};

engine::MouseButton engine_button(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return engine::MouseButton::left;
    case MouseButton::Middle: return engine::MouseButton::middle;
    case MouseButton::Right: return engine::MouseButton::right;
    case MouseButton::WheelUp: return engine::MouseButton::four;
    case MouseButton::WheelDown: return engine::MouseButton::five;
    case MouseButton::WheelLeft: return engine::MouseButton::six;
    case MouseButton::WheelRight: return engine::MouseButton::seven;
    case MouseButton::None: break;
  }
  return engine::MouseButton::left;  // not reached for None: the caller clears the button
}

}  // namespace

MouseEncoder::~MouseEncoder() {
  event_.reset();
  encoder_.reset();
}
MouseEncoder::MouseEncoder(MouseEncoder&&) noexcept = default;
MouseEncoder& MouseEncoder::operator=(MouseEncoder&&) noexcept = default;

base::Result<MouseEncoder, Error> MouseEncoder::create() {
  MouseEncoder m;
  if (Status s = engine::MouseEncoder::create(m.encoder_); s != Status::ok)
    return base::err(Error{"mouse_encoder_new", engine::code(s)});
  if (Status s = engine::MouseEvent::create(m.event_); s != Status::ok)
    return base::err(Error{"mouse_event_new", engine::code(s)});
  // Motion inside one cell is noise to every program; the engine filters it.
  m.encoder_->set_track_last_cell(true);
  return m;
}

engine::MouseSize MouseEncoder::screen_of(const GridGeometry& g) {
  const Layout l(g);
  // The max keeps the screen at least as wide as margin plus grid, so the right padding below
  // cannot go negative. In the 104 wide example, ceil(5 + 105.3) is 111 against 105, which leaves
  // 6 for padding_right.
  const float screen_w =
      std::max(std::ceil(l.left + l.map_x(g.width - g.pad_x)), l.left + l.grid_w);
  const float screen_h = std::max(std::ceil(l.top + l.map_y(g.height - g.pad_y)), l.top + l.grid_h);
  engine::MouseSize size;
  size.screen_width = to_u32(screen_w);
  size.screen_height = to_u32(screen_h);
  size.cell_width = to_u32(l.cw_px);
  size.cell_height = to_u32(l.ch_px);
  size.padding_top = to_u32(l.top);
  size.padding_bottom = to_u32(screen_h - l.top - l.grid_h);
  size.padding_right = to_u32(screen_w - l.left - l.grid_w);
  size.padding_left = to_u32(l.left);
  return size;
}

std::pair<float, float> MouseEncoder::position_of(const GridGeometry& g, float x, float y) {
  const Layout l(g);
  return {l.left + l.map_x(x - g.pad_x), l.top + l.map_y(y - g.pad_y)};
}

std::string MouseEncoder::encode(Terminal& terminal, const GridGeometry& geometry,
                                 const MouseInput& input, bool any_button_pressed) {
  // Before the first layout cells can be tiny or zero; nothing sensible can be reported.
  if (geometry.cell_width < 1.0f || geometry.cell_height < 1.0f) return {};

  // One bit per entry of kMouseModes: modes 1000 and 1006 together set bits 1 and 5, giving 34.
  uint16_t modes = 0;
  for (size_t i = 0; i < kMouseModes.size(); ++i)
    if (terminal.mode(kMouseModes[i])) modes |= static_cast<uint16_t>(1u << i);
  // last_modes_ starts empty, which differs even from 0, so the first event configures the encoder
  // with no mouse mode on. last_geometry_ works the same way.
  if (last_modes_ != modes) {
    encoder_->set_from_terminal(terminal.engine());
    last_modes_ = modes;
  }
  if (last_geometry_ != geometry) {
    encoder_->set_size(screen_of(geometry));
    last_geometry_ = geometry;
  }
  encoder_->set_any_button_pressed(any_button_pressed);

  // The cast needs the engine's actions to have the same numbers as ours: press 0, release 1,
  // motion 2.
  event_->set_action(static_cast<engine::MouseAction>(static_cast<int32_t>(input.action)));
  // The event is reused, so the button has to be cleared explicitly or the previous one would
  // remain.
  if (input.button == MouseButton::None || static_cast<uint8_t>(input.button) > 6)
    event_->clear_button();
  else
    event_->set_button(engine_button(input.button));
  uint8_t mods = 0;
  if (input.shift) mods |= engine::mod_shift;
  if (input.ctrl) mods |= engine::mod_ctrl;
  if (input.alt) mods |= engine::mod_alt;
  if (input.super_key) mods |= engine::mod_super;
  event_->set_mods(mods);
  const auto [px, py] = position_of(geometry, input.x, input.y);
  event_->set_position(px, py);

  char buf[64];
  size_t written = 0;
  if (encoder_->encode(*event_, buf, written) != Status::ok || written == 0) return {};
  return std::string(buf, std::min(written, sizeof buf));
}

}  // namespace tarnwick::vt
