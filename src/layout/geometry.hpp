#pragma once

// Rectangles of panes and dividers for a split tree, and the minimum-size questions the page
// operations ask before committing a change. Pure arithmetic on 32-bit floats in pixels.

#include <optional>
#include <utility>
#include <vector>

#include "layout/tree.hpp"

namespace tarnwick::layout {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct Divider {
  std::vector<std::size_t> path;  // child indices from the root to the group
  std::size_t index = 0;          // between child index and index + 1
  Rect rect;
  Axis axis = Axis::Row;
  bool operator==(const Divider&) const = default;
};

struct LayoutResult {
  std::vector<std::pair<PaneId, Rect>> panes;  // pre-order
  std::vector<Divider> dividers;
};

// Minimum width and height of a pane; the workspace decides them from the pane's tabs.
class MinSizes {
 public:
  virtual ~MinSizes() = default;
  virtual std::pair<float, float> pane(const Pane& pane) const = 0;
};

inline constexpr float DIVIDER_PX = 1.0f;
inline constexpr float SIZE_TOLERANCE = 0.001f;
inline constexpr float DEFAULT_MIN_WIDTH = 240.0f, DEFAULT_MIN_HEIGHT = 157.0f;
inline constexpr float TERMINAL_MIN_WIDTH = 340.0f, TERMINAL_MIN_HEIGHT = 201.0f;

// Every pane gets the same minimum.
class UniformMins final : public MinSizes {
 public:
  UniformMins(float w, float h) : w_(w), h_(h) {}
  std::pair<float, float> pane(const Pane&) const override { return {w_, h_}; }

 private:
  float w_, h_;
};

namespace geometry {

std::vector<Rect> split(Axis axis, const Rect& r, const std::vector<float>& shares, std::size_t n);
void walk(const Node& node, const Rect& r, std::vector<std::size_t>& path, LayoutResult& out);
// Edges snapped to whole pixels, so neighbours keep touching.
LayoutResult layout(const Node& root, const Rect& area);
bool fits(const Node& root, const Rect& area, const MinSizes& mins);
std::optional<Rect> group_rect(const Node& root, const std::vector<std::size_t>& path,
                               const Rect& area);
float min_extent_keeping_ratios(const Node& node, Axis axis, const MinSizes& mins);
// The least extent of a subtree along an axis, its inner shares free to change.
float least_extent(const Node& node, Axis axis, const MinSizes& mins);
// Shares are proportions, so an area smaller than the one a split was made in (a window made
// smaller, a rail shown, a page restored in a smaller window) leaves panes under their least
// size. Where the area holds every least size, the shares are moved so that it does: each pane
// below its least gets it, taken from its neighbours in proportion to their shares. Shares
// already giving every pane its least are left as they are.
void settle(Node& root, const Rect& area, const MinSizes& mins);

}  // namespace geometry
}  // namespace tarnwick::layout
