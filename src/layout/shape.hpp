#pragma once

// The arrangement of a page without pane ids, as the restore record keeps it. Building a node
// from a shape is where damaged or stale saved data is repaired.

#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "layout/tree.hpp"

namespace tarnwick::layout {

struct Shape;

struct ShapePane {
  std::vector<TabId> tabs;
  std::uint64_t active = 0;
  bool operator==(const ShapePane&) const = default;
};

struct ShapeSplit {
  Axis axis = Axis::Row;
  std::vector<std::pair<float, Shape>> children;  // (weight, child); weights are relative
  bool operator==(const ShapeSplit&) const;
};

struct Shape {
  std::variant<ShapePane, ShapeSplit> v;
  Shape() : v(ShapePane{}) {}
  Shape(ShapePane p) : v(std::move(p)) {}
  Shape(ShapeSplit s) : v(std::move(s)) {}
  bool operator==(const Shape&) const = default;
};

namespace shape {

Shape shape_of(const Node& node);
// Advances `next_pane` for every pane built and adds every placed tab to `placed`.
std::optional<Node> build(const Shape& shape, std::uint64_t& next_pane,
                          std::unordered_set<TabId>& placed);

}  // namespace shape
}  // namespace tarnwick::layout
