#pragma once

// Where the pieces of a workspace body go, as plain arithmetic on its size, so the widgets and
// the tests agree on one answer.

#include <optional>
#include <string>

#include "config/settings.hpp"
#include "layout/geometry.hpp"
#include "terminal/content/session_state.hpp"

namespace tarnwick::workspace::body {

inline constexpr float PAGE_BAR_PX = 38.0f;
inline constexpr float STATUS_BAR_PX = 26.0f;
inline constexpr float RAIL_COLUMN_PX = 44.0f;
inline constexpr float STRIP_PX = 36.0f;
inline constexpr float DIVIDER_GRIP_PX = 3.0f;
inline constexpr float MENU_MARGIN_PX = 8.0f;

struct Rects {
  std::optional<layout::Rect> page_bar, top_line, left_rail, right_rail, bottom_line, status;
  layout::Rect middle, panes;
};

// The body of `width` × `height`; `mini` leaves out the page bar and the status bar.
Rects rects(float width, float height, bool mini, bool left_rail, bool right_rail);

struct StripInsets {
  float left = 0, right = 4;
  bool drag_area = false;  // the strip ends in an area that moves the window
};
StripInsets strip_insets(const layout::Rect& pane, float page_width,
                         const std::optional<std::pair<float, float>>& mini);

// The grip of a divider reaches a little past its line on both sides.
layout::Rect divider_grip(const layout::Divider& d);
// The frame around the focused pane; in mini mode it leaves the tab strip out.
layout::Rect focus_frame(const layout::Rect& pane, bool mini);
// The box that shows where a tab dropped on this side of the pane would go.
layout::Rect edge_box(const layout::Rect& pane, layout::Edge edge);

// Size and offset of the window picture in an area of `aw` × `ah`.
layout::Rect picture(config::settings::Fit fit, config::settings::Align align, float w, float h,
                     float aw, float ah);

}  // namespace tarnwick::workspace::body

namespace tarnwick::workspace::chrome {

// What the tab strip and the status bar say of a session: `kind` 0 this computer, 1 SSH,
// 2 telnet, 3 serial.
std::string state_text(const std::optional<content::SessionState>& state, std::uint8_t kind);

}  // namespace tarnwick::workspace::chrome
