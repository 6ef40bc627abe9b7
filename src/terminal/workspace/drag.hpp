#pragma once

// What a tab drag carries and what the workspace measures while one is in progress. Plain
// values: the widgets fill the geometry, the core decides the drop target from it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/geometry.hpp"
#include "layout/page.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/workspace/workspace_event.hpp"

namespace tarnwick::workspace {

// Band at the top of a pane that always means "join this tab bar", deeper than the strip so a
// slightly low drop still lands there.
inline constexpr float TAB_BAR_ZONE_PX = 60.0f;
inline constexpr float EDGE_ZONE_MIN_PX = 40.0f;
inline constexpr int PAGE_SWITCH_MS = 500;

struct DraggedTab {
  std::optional<std::pair<model::MachineColor, std::string>> machine;
  std::string title;
  std::uint64_t workspace = 0;
  std::string icon;
  TabId tab;
  std::size_t page = 0;
  bool operator==(const DraggedTab&) const = default;
};

// Bounds in body coordinates, measured during a drag by the elements themselves.
struct DropGeometry {
  std::map<PaneId, layout::Rect> strips;
  std::map<TabId, layout::Rect> tabs;
  std::map<std::size_t, layout::Rect> pages;
  std::optional<layout::Rect> new_page;
  std::optional<Point> origin;
  void clear() { *this = DropGeometry{}; }
};

struct DividerDrag {
  std::vector<std::size_t> path;
  std::size_t index = 0;
  Point last;
  layout::Axis axis = layout::Axis::Row;
};

// The side of `rect` a point is nearest to, when it is within the edge band.
std::optional<layout::Edge> edge_zone(const layout::Rect& rect, float x, float y);
// Left and top edges inclusive, right and bottom exclusive.
bool contains(const layout::Rect& r, float x, float y);
// The interface icon of a tab kind.
const char* kind_icon(model::TabKind kind);

}  // namespace tarnwick::workspace
