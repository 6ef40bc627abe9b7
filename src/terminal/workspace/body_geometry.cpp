/*
 * Works out rectangles for the bars, rails, panes, divider grips, drop boxes and window picture,
 * and picks the wording for a session's state. The functions depend on their arguments alone and
 * keep nothing between calls. Space is handed out from the outside in: bars take height, rails
 * take width from what is left, and the panes get the rest. Sizes left after a subtraction are
 * held at zero, so a tiny window gives empty boxes rather than negative ones.
 */
#include "terminal/workspace/body_geometry.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"

namespace tarnwick::workspace::body {

using layout::Rect;

// At 1000×700 with bars and both rails, top is 39 and bottom 673, so the middle is 634 high and
// the panes are 910 wide from x 45. Parts that are left out stay nullopt.
Rects rects(float width, float height, bool mini, bool left_rail, bool right_rail) {
  width = std::max(width, 0.0f);
  height = std::max(height, 0.0f);
  Rects r;
  float top = 0, bottom = height;
  if (!mini) {
    r.page_bar = Rect{0, 0, width, PAGE_BAR_PX};
    r.top_line = Rect{0, PAGE_BAR_PX, width, 1};
    top = PAGE_BAR_PX + 1;
    // Bottom never rises above top: at height 50 both are 39, so the middle is empty and the
    // status bar runs past the end.
    bottom = std::max(height - STATUS_BAR_PX - 1, top);
    r.bottom_line = Rect{0, bottom, width, 1};
    r.status = Rect{0, bottom + 1, width, STATUS_BAR_PX};
  }
  r.middle = Rect{0, top, width, bottom - top};
  float left = 0, right = width;
  if (left_rail) {
    r.left_rail = Rect{0, top, RAIL_COLUMN_PX + 1, r.middle.height};
    left = RAIL_COLUMN_PX + 1;
  }
  if (right_rail) {
    // The right rail starts no further left than the left rail's end; in a very narrow body the
    // panes get width 0 and the rail overhangs.
    right = std::max(width - RAIL_COLUMN_PX - 1, left);
    r.right_rail = Rect{right, top, RAIL_COLUMN_PX + 1, r.middle.height};
  }
  r.panes = Rect{left, top, right - left, r.middle.height};
  return r;
}

// In mini mode only panes at the top edge make room for the reserves, each at its own side. With
// reserves 70 and 90, a pane across the whole page gets 70 and 94; of two side by side, the left
// gets 70 and 4, the right 0 and 94. Half a pixel of slack absorbs rounding in the layout.
StripInsets strip_insets(const Rect& pane, float page_width,
                         const std::optional<std::pair<float, float>>& mini) {
  bool top = pane.y <= 0.5f;
  bool left = pane.x <= 0.5f;
  bool right = pane.x + pane.width >= page_width - 0.5f;
  if (mini && top) return {left ? mini->first : 0.0f, right ? mini->second + 4 : 4.0f, true};
  return {};
}

Rect divider_grip(const layout::Divider& d) {
  const auto& r = d.rect;
  if (d.axis == layout::Axis::Column) {
    return Rect{r.x, r.y - DIVIDER_GRIP_PX, r.width, r.height + 2 * DIVIDER_GRIP_PX};
  }
  return Rect{r.x - DIVIDER_GRIP_PX, r.y, r.width + 2 * DIVIDER_GRIP_PX, r.height};
}

Rect focus_frame(const Rect& pane, bool mini) {
  if (!mini) return pane;
  return Rect{pane.x, pane.y + STRIP_PX, pane.width, std::max(pane.height - STRIP_PX, 0.0f)};
}

// The strip and the line under it are taken off first, then the rest is halved and inset by 4 px.
// A 400×337 pane at the origin, edge Right, gives 204,41 with 192×292.
Rect edge_box(const Rect& pane, layout::Edge edge) {
  Rect b{pane.x, pane.y + STRIP_PX + 1, pane.width, std::max(pane.height - STRIP_PX - 1, 0.0f)};
  switch (edge) {
    case layout::Edge::Left: b.width /= 2; break;
    case layout::Edge::Right:
      b.x += b.width / 2;
      b.width /= 2;
      break;
    case layout::Edge::Up: b.height /= 2; break;
    case layout::Edge::Down:
      b.y += b.height / 2;
      b.height /= 2;
      break;
  }
  return Rect{b.x + 4, b.y + 4, std::max(b.width - 8, 0.0f), std::max(b.height - 8, 0.0f)};
}

// Cover takes the larger scale and Contain the smaller: a 200×100 picture in 400×400 becomes
// 800×400 or 400×200. The alignment factors share out the remaining space, which is negative where
// the picture overhangs, so a factor of 0.5 puts the covering picture at x -200.
Rect picture(config::settings::Fit fit, config::settings::Align align, float w, float h, float aw,
             float ah) {
  using config::settings::Fit;
  // Keeps the divisions below away from zero for a picture without a size.
  w = std::max(w, 1.0f);
  h = std::max(h, 1.0f);
  float sw = w, sh = h;
  switch (fit) {
    case Fit::Cover: {
      float k = std::max(aw / w, ah / h);
      sw = w * k, sh = h * k;
      break;
    }
    case Fit::Contain: {
      float k = std::min(aw / w, ah / h);
      sw = w * k, sh = h * k;
      break;
    }
    case Fit::Stretch: return Rect{0, 0, aw, ah};
    case Fit::Original: break;
  }
  auto [fx, fy] = config::settings::factors(align);
  return Rect{(aw - sw) * fx, (ah - sh) * fy, sw, sh};
}

}  // namespace tarnwick::workspace::body

namespace tarnwick::workspace::chrome {

// A missing state makes all three flags false and so reads as running, open or connected. Starting
// includes authenticating, so the default case must test authenticating first; telnet and serial
// have no wording of their own for it.
std::string state_text(const std::optional<content::SessionState>& state, std::uint8_t kind) {
  using i18n::Key;
  namespace st = content::state;
  bool ended = state && std::holds_alternative<st::Ended>(*state);
  bool authenticating = state && std::holds_alternative<st::Authenticating>(*state);
  bool starting = state && (authenticating || std::holds_alternative<st::Connecting>(*state));
  Key key;
  switch (kind) {
    case 0: key = ended ? Key::status_local_ended : Key::status_local_running; break;
    case 2:
      key = ended      ? Key::status_telnet_disconnected
            : starting ? Key::status_telnet_connecting
                       : Key::status_telnet_connected;
      break;
    case 3:
      key = ended      ? Key::status_serial_closed
            : starting ? Key::status_serial_opening
                       : Key::status_serial_open;
      break;
    default:
      key = ended            ? Key::status_disconnected
            : authenticating ? Key::status_authenticating
            : starting       ? Key::status_connecting
                             : Key::status_connected;
  }
  return std::string(i18n::t(key));
}

}  // namespace tarnwick::workspace::chrome
