#pragma once

// Small builders and a compact printer, so a test states a tree in one line:
//   row({pane(0, {1, 2}), pane(1, {3})}, {0.5f, 0.5f})  prints as  row[0.5 P0(1,2) 0.5 P1(3)]

#include <string>
#include <vector>

#include "layout/geometry.hpp"
#include "layout/page.hpp"
#include "layout/tree.hpp"

namespace tarnwick::layout::test {

inline Pane pane(std::uint64_t id, std::vector<std::uint64_t> tabs, std::uint64_t active = 0) {
  Pane p;
  p.id = PaneId{id};
  for (auto t : tabs) p.tabs.push_back(TabId{t});
  p.active = active;
  return p;
}

inline Node group(Axis axis, std::vector<Node> children, std::vector<float> shares) {
  Group g;
  g.axis = axis;
  g.children = std::move(children);
  g.shares = std::move(shares);
  return Node(std::move(g));
}
inline Node row(std::vector<Node> c, std::vector<float> s) {
  return group(Axis::Row, std::move(c), std::move(s));
}
inline Node col(std::vector<Node> c, std::vector<float> s) {
  return group(Axis::Column, std::move(c), std::move(s));
}

// Shares print with up to four decimals so float noise does not matter.
inline std::string print(const Node& n) {
  if (auto* p = n.pane()) {
    std::string s = "P" + std::to_string(p->id.value) + "(";
    for (std::size_t i = 0; i < p->tabs.size(); ++i) {
      if (i) s += ",";
      s += std::to_string(p->tabs[i].value);
      if (i == p->active && p->tabs.size() > 1) s += "*";
    }
    return s + ")";
  }
  auto& g = *n.group();
  std::string s = g.axis == Axis::Row ? "row[" : "col[";
  for (std::size_t i = 0; i < g.children.size(); ++i) {
    if (i) s += " ";
    if (i < g.shares.size()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.4g ", static_cast<double>(g.shares[i]));
      s += buf;
    }
    s += print(g.children[i]);
  }
  return s + "]";
}

inline const UniformMins& no_mins() {
  static UniformMins m(0, 0);
  return m;
}
inline Rect area(float w = 4000, float h = 3000) { return {0, 0, w, h}; }

}  // namespace tarnwick::layout::test
