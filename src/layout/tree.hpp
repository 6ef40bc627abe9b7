#pragma once

// The split tree of one layout page: panes (strips of tabs) at the leaves, groups that divide
// their rectangle among two or more children along one axis at the inner nodes. The primitives
// here never fail; page operations apply them to a copy and validate before committing.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "layout/ids.hpp"

namespace tarnwick::layout {

enum class Axis : std::uint8_t { Row = 0, Column = 1 };
enum class Edge : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };

inline Axis axis_of(Edge e) { return static_cast<std::uint8_t>(e) < 2 ? Axis::Row : Axis::Column; }
inline bool goes_after(Edge e) { return e == Edge::Right || e == Edge::Down; }
// "row" / "column" as the restore record writes them.
const char* axis_text(Axis a);
std::optional<Axis> parse_axis(std::string_view text);

struct Pane {
  std::vector<TabId> tabs;
  PaneId id;
  std::uint64_t active = 0;
  bool operator==(const Pane&) const = default;
};

struct Node;

struct Group {
  std::vector<Node> children;
  std::vector<float> shares;
  Axis axis = Axis::Row;

  // Adds a child at the start or the end with the given share, then normalises.
  void put(Node node, bool at_start, float share);
  // Adds a child whose share (clamped to [0.05, 0.95]) is taken from the largest share when
  // that one is at least twice as large, else from every share in proportion.
  void push_share(Node node, bool take_from_largest, bool at_start, float share);
  bool operator==(const Group&) const;
};

struct Node {
  std::variant<Pane, Group> v;

  Node() : v(Pane{}) {}
  Node(Pane p) : v(std::move(p)) {}
  Node(Group g) : v(std::move(g)) {}

  bool is_pane() const { return std::holds_alternative<Pane>(v); }
  Pane* pane() { return std::get_if<Pane>(&v); }
  const Pane* pane() const { return std::get_if<Pane>(&v); }
  Group* group() { return std::get_if<Group>(&v); }
  const Group* group() const { return std::get_if<Group>(&v); }

  // 0 for a pane, 1 + the deepest child for a group.
  unsigned depth() const;

  // Tests the tree's invariants (unique panes and tabs, tabs in every pane but a lone root,
  // active index in range, well-formed groups, alternating axes). The first violation is
  // returned as its message; every tab id met is added to `seen_tabs`.
  std::optional<std::string> check(bool root_is_alone, std::unordered_set<TabId>& seen_tabs) const;

  // Places `new_pane` beside the pane `target`; false (and `new_pane` unused) when the target
  // is not in this subtree.
  bool split_inner(PaneId target, Edge edge, Pane& new_pane);
  // Removes the pane from the subtree; a node that is itself the pane answers false.
  bool remove_pane(PaneId id);
  // Merges groups nested in their own axis, normalises and collapses single-child groups.
  void flatten();

  // Pre-order lookups.
  Pane* find(PaneId id);
  const Pane* find(PaneId id) const;
  void collect(std::vector<const Pane*>& out) const;

  bool operator==(const Node&) const = default;
};

// Divides every share by their sum, or makes them equal when the sum is not usable.
void normalise(std::vector<float>& shares);

// Shortest decimal forms: "[0.5, 0.0]" for share lists, "0.9" / "2" for a sum.
std::string debug_shares(const std::vector<float>& shares);
std::string display_float(float f);

}  // namespace tarnwick::layout
