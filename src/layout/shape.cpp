/*
 * Turns a node tree into a shape without pane ids and builds a tree back from one. The build runs
 * depth first with one id counter and one set of placed tabs shared by the whole recursion, so the
 * first pane met keeps a repeated tab. Panes and groups left empty return nullopt and vanish from
 * their parent.
 */
#include "layout/shape.hpp"

#include <cmath>

namespace tarnwick::layout {

bool ShapeSplit::operator==(const ShapeSplit& o) const {
  return axis == o.axis && children == o.children;
}

namespace shape {

Shape shape_of(const Node& node) {
  if (auto* p = node.pane()) return ShapePane{p->tabs, p->active};
  auto& g = *node.group();
  ShapeSplit s;
  s.axis = g.axis;
  for (std::size_t i = 0; i < std::min(g.shares.size(), g.children.size()); ++i)
    s.children.emplace_back(g.shares[i], shape_of(g.children[i]));
  return s;
}

std::optional<Node> build(const Shape& shape, std::uint64_t& next_pane,
                          std::unordered_set<TabId>& placed) {
  if (auto* sp = std::get_if<ShapePane>(&shape.v)) {
    Pane p;
    for (TabId t : sp->tabs)
      if (placed.insert(t).second) p.tabs.push_back(t);
    // Leaving before the id is taken keeps the numbering free of gaps.
    if (p.tabs.empty()) return std::nullopt;
    p.id = PaneId{next_pane++};
    // The index is tested against the filtered list: tabs {1, 1, 2} with active 2 become {1, 2},
    // so active falls back to 0.
    p.active = sp->active < p.tabs.size() ? sp->active : 0;
    return Node(std::move(p));
  }
  auto& split = std::get<ShapeSplit>(shape.v);
  Group g;
  g.axis = split.axis;
  for (auto& [weight, child] : split.children) {
    if (auto n = build(child, next_pane, placed)) {
      g.children.push_back(std::move(*n));
      g.shares.push_back(weight);
    }
  }
  bool unusable = false;
  // Written as !(w > 0) so that NaN, for which each comparison is false, is caught too.
  for (float w : g.shares)
    if (!(w > 0.0f) || !std::isfinite(w)) unusable = true;
  if (unusable)
    for (float& w : g.shares) w = 1.0f;
  if (g.children.empty()) return std::nullopt;
  // The lone survivor takes the group's place; its own weight goes with the group.
  if (g.children.size() == 1) return std::move(g.children.front());
  normalise(g.shares);
  return Node(std::move(g));
}

}  // namespace shape
}  // namespace tarnwick::layout
