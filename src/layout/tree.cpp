/*
 * Edits, searches and validates a tree whose nodes are either a pane or a group of children with
 * one share each. Shares and children are parallel lists, so each edit changes both at the same
 * index and leaves the shares summing to about 1. Splitting keeps the rule that a group never has
 * its parent's axis, but removing a pane can break it when a group collapses into its only child;
 * flatten restores it. check reports the first broken rule as text.
 */
#include "layout/tree.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarnwick::layout {

const char* axis_text(Axis a) { return a == Axis::Row ? "row" : "column"; }

// Accepts exactly the two spellings axis_text gives; other text, "Row" included, yields nullopt.
std::optional<Axis> parse_axis(std::string_view text) {
  if (text == "row") return Axis::Row;
  if (text == "column") return Axis::Column;
  return std::nullopt;
}

void normalise(std::vector<float>& shares) {
  if (shares.empty()) return;
  float sum = 0.0f;
  for (float s : shares) sum += s;
  // Only the sum is tested. A NaN or infinite share spoils it and all shares become equal, but {3,
  // -1} would pass as {1.5, -0.5}, so code taking weights from outside must test each one first,
  // as the shape build does.
  if (std::isfinite(sum) && sum > 0.0f) {
    for (float& s : shares) s /= sum;
  } else {
    float each = 1.0f / static_cast<float>(shares.size());
    for (float& s : shares) s = each;
  }
}

std::string display_float(float f) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  // to_chars writes no terminating zero, so the length has to come from the end pointer.
  return std::string(buf, r.ptr);
}

std::string debug_shares(const std::vector<float>& shares) {
  std::string out = "[";
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (i) out += ", ";
    std::string s = display_float(shares[i]);
    // Marks whole numbers as floats: "2" becomes "2.0", while "0.5", "1e+20", "inf" and "nan" stay
    // as they are.
    if (std::isfinite(shares[i]) && s.find_first_of(".e") == std::string::npos) s += ".0";
    out += s;
  }
  return out + "]";
}

// The share is relative to the present sum: adding 1 to {0.5, 0.5} ends as {0.25, 0.25, 0.5}.
void Group::put(Node node, bool at_start, float share) {
  if (at_start) {
    children.insert(children.begin(), std::move(node));
    shares.insert(shares.begin(), share);
  } else {
    children.push_back(std::move(node));
    shares.push_back(share);
  }
  normalise(shares);
}

// Makes room before inserting, so the new child ends up with the clamped share it asked for. With
// {0.6, 0.4} and 0.25 the largest gives it up, leaving {0.35, 0.4, 0.25}. In an empty group the
// newcomer gets the whole, whatever it asked for.
void Group::push_share(Node node, bool take_from_largest, bool at_start, float share) {
  share = std::clamp(share, 0.05f, 0.95f);
  if (!shares.empty()) {
    // Total order of floats; among equal largest shares the last one counts.
    std::size_t largest = 0;
    for (std::size_t i = 1; i < shares.size(); ++i)
      if (!(shares[i] < shares[largest])) largest = i;
    // The largest pays alone only if it keeps at least as much as the newcomer gets; otherwise all
    // shrink in proportion.
    if (take_from_largest && shares[largest] - share >= share) {
      shares[largest] -= share;
    } else {
      for (float& s : shares) s *= (1.0f - share);
    }
  }
  put(std::move(node), at_start, share);
}

// Shares are compared exactly, so trees that differ by float rounding are unequal, and a NaN share
// makes a group unequal even to its copy.
bool Group::operator==(const Group& o) const {
  return axis == o.axis && shares == o.shares && children == o.children;
}

unsigned Node::depth() const {
  if (is_pane()) return 0;
  unsigned deepest = 0;
  for (auto& c : group()->children) deepest = std::max(deepest, c.depth());
  return 1 + deepest;
}

namespace {

// Walks in pre-order and stops at the first problem. Both sets are shared by the whole walk, which
// is how an id repeated in distant branches is found. A group is tested before its children, its
// list lengths before its weights, and each weight before the sum.
std::optional<std::string> check_node(const Node& n, bool is_root, bool root_is_alone,
                                      std::optional<Axis> parent_axis,
                                      std::unordered_set<PaneId>& panes,
                                      std::unordered_set<TabId>& tabs) {
  if (auto* p = n.pane()) {
    if (!panes.insert(p->id).second) return "pane " + debug(p->id) + " appears twice";
    // Both flags are needed: root_is_alone is passed down unchanged, while is_root is false for
    // each descendant.
    if (p->tabs.empty() && !(is_root && root_is_alone))
      return "pane " + debug(p->id) + " has no tabs but is not the only pane";
    if (!p->tabs.empty() && p->active >= p->tabs.size())
      return "pane " + debug(p->id) + " active index " + std::to_string(p->active) +
             " out of range";
    for (TabId t : p->tabs)
      if (!tabs.insert(t).second) return "tab " + debug(t) + " appears twice";
    return std::nullopt;
  }
  auto& g = *n.group();
  if (g.children.size() < 2) return "group has " + std::to_string(g.children.size()) + " children";
  if (g.shares.size() != g.children.size())
    return std::string("weights and children differ in length");
  if (parent_axis && *parent_axis == g.axis)
    return std::string("group has the same axis as its parent");
  for (float s : g.shares)
    if (!(s > 0.0f) || !std::isfinite(s)) return "non-positive weight in " + debug_shares(g.shares);
  float sum = 0.0f;
  for (float s : g.shares) sum += s;
  // The tolerance absorbs rounding from repeated halving and scaling.
  if (std::fabs(sum - 1.0f) > 0.001f) return "weights sum to " + display_float(sum);
  for (auto& c : g.children)
    if (auto m = check_node(c, false, root_is_alone, g.axis, panes, tabs)) return m;
  return std::nullopt;
}

}  // namespace

// Pane ids are compared within this tree only, but tabs go into the caller's set, so passing one
// set to several calls also finds a tab held by two trees.
std::optional<std::string> Node::check(bool root_is_alone,
                                       std::unordered_set<TabId>& seen_tabs) const {
  std::unordered_set<PaneId> panes;
  return check_node(*this, true, root_is_alone, std::nullopt, panes, seen_tabs);
}

// Returns false and leaves new_pane untouched when the target is not in this subtree; on success
// new_pane has been moved from.
bool Node::split_inner(PaneId target, Edge edge, Pane& new_pane) {
  const Axis axis = axis_of(edge);
  const bool after = goes_after(edge);
  if (auto* p = pane()) {
    if (p->id != target) return false;
    Group g;
    g.axis = axis;
    // The pane lives inside v, so it must be moved out before v is assigned the group, which
    // destroys it.
    Pane old = std::move(*p);
    if (after) {
      g.children.emplace_back(std::move(old));
      g.children.emplace_back(std::move(new_pane));
    } else {
      g.children.emplace_back(std::move(new_pane));
      g.children.emplace_back(std::move(old));
    }
    g.shares = {0.5f, 0.5f};
    v = std::move(g);
    return true;
  }
  auto& g = *group();
  // Direct children are tried before the recursion. Were the recursion first, the target would
  // turn itself into a group with the same axis as this one, which check rejects.
  if (g.axis == axis) {
    for (std::size_t i = 0; i < g.children.size(); ++i) {
      auto* p = g.children[i].pane();
      if (!p || p->id != target) continue;
      float half = g.shares[i] / 2.0f;
      g.shares[i] = half;
      std::size_t at = after ? i + 1 : i;
      g.children.insert(g.children.begin() + static_cast<std::ptrdiff_t>(at),
                        Node(std::move(new_pane)));
      g.shares.insert(g.shares.begin() + static_cast<std::ptrdiff_t>(at), half);
      normalise(g.shares);
      return true;
    }
  }
  for (auto& c : g.children)
    if (c.split_inner(target, edge, new_pane)) return true;
  return false;
}

// A pane cannot remove itself, so a tree that is a single pane returns false and the caller has to
// deal with that case.
bool Node::remove_pane(PaneId id) {
  auto* g = group();
  if (!g) return false;
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    auto* p = g->children[i].pane();
    if (!p || p->id != id) continue;
    g->children.erase(g->children.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < g->shares.size()) g->shares.erase(g->shares.begin() + static_cast<std::ptrdiff_t>(i));
    normalise(g->shares);
    if (g->children.size() == 1) {
      // The child is owned by the group being replaced, so it moves to a local first; after the
      // assignment g no longer points at a group that can be used.
      Node only = std::move(g->children.front());
      *this = std::move(only);
    }
    return true;
  }
  for (auto& c : g->children)
    if (c.remove_pane(id)) return true;
  return false;
}

void Node::flatten() {
  auto* g = group();
  if (!g) return;
  // Children go first, so one pass is enough: a column holding only a row becomes that row and is
  // then merged into a parent row below.
  for (auto& c : g->children) c.flatten();
  std::vector<Node> children;
  std::vector<float> shares;
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    float s = i < g->shares.size() ? g->shares[i] : 0.0f;
    auto* inner = g->children[i].group();
    if (inner && inner->axis == g->axis) {
      for (std::size_t j = 0; j < inner->children.size(); ++j) {
        children.push_back(std::move(inner->children[j]));
        // A grandchild's share of this group is the product: 0.5 of an inner group that holds 0.5
        // gives 0.25.
        shares.push_back(s * (j < inner->shares.size() ? inner->shares[j] : 0.0f));
      }
    } else {
      children.push_back(std::move(g->children[i]));
      shares.push_back(s);
    }
  }
  normalise(shares);
  g->children = std::move(children);
  g->shares = std::move(shares);
  if (g->children.size() == 1) {
    Node only = std::move(g->children.front());
    *this = std::move(only);
  }
}

// The cast is valid because this overload runs only on a non-const node. The pointer leads into
// the tree and may dangle once the tree is changed.
Pane* Node::find(PaneId id) { return const_cast<Pane*>(static_cast<const Node*>(this)->find(id)); }

const Pane* Node::find(PaneId id) const {
  if (auto* p = pane()) return p->id == id ? p : nullptr;
  for (auto& c : group()->children)
    if (auto* p = c.find(id)) return p;
  return nullptr;
}

// Appends in pre-order without clearing out. The pointers are borrowed from the tree, so they last
// only until its next change.
void Node::collect(std::vector<const Pane*>& out) const {
  if (auto* p = pane()) {
    out.push_back(p);
    return;
  }
  for (auto& c : group()->children) c.collect(out);
}

}  // namespace tarnwick::layout
