/*
 * Turns a split tree and an area into rectangles, and works out how small a subtree may get. split
 * divides one group's rectangle, walk applies it down to the panes, and layout rounds the outcome
 * to whole pixels, while fits tests the unrounded sizes against the minimums. group_rect follows a
 * single path with the same split, so it agrees with walk. settle is the one function here that
 * changes the tree, and it goes from the root down because a child's room is known only once its
 * parent's shares are set.
 */
#include "layout/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace tarnwick::layout::geometry {
namespace {

constexpr float SMALLEST_SHARE = 1.1920929e-7f;  // 2^-23

float snap(float v) { return std::round(v); }  // halves away from zero

// Rounds the edges and derives the size from them, since rounding sizes separately would open
// gaps. A pane from 0 to 10.4 ends at 10, its divider from 10.4 to 11.4 becomes 10 to 11, and the
// next pane starts at 11.
Rect snapped(const Rect& r) {
  float x = snap(r.x), y = snap(r.y);
  return {x, y, snap(r.x + r.width) - x, snap(r.y + r.height) - y};
}

// Larger of a and b, skipping NaN.
float max_skip_nan(float a, float b) {
  // Callers start a at 0 and feed results back into it, so only b can be NaN there; a NaN in a
  // would be returned as it is.
  if (std::isnan(b)) return a;
  return b > a ? b : a;
}

}  // namespace

std::vector<Rect> split(Axis axis, const Rect& r, const std::vector<float>& shares, std::size_t n) {
  n = std::min(n, shares.size());
  const bool row = axis == Axis::Row;
  const float extent = row ? r.width : r.height;
  const float gaps = n == 0 ? 0.0f : static_cast<float>(n - 1);
  const float avail = std::max(extent - gaps, 0.0f);
  std::vector<Rect> out;
  out.reserve(n);
  float given = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    // The last part takes what is left instead of its own share, so float errors in the shares
    // cannot leave a strip uncovered.
    float size = i + 1 == n ? std::max(avail - given, 0.0f) : shares[i] * avail;
    float pos = (static_cast<float>(i) + given) + (row ? r.x : r.y);
    out.push_back(row ? Rect{pos, r.y, size, r.height} : Rect{r.x, pos, r.width, size});
    given += size;
  }
  return out;
}

void walk(const Node& node, const Rect& r, std::vector<std::size_t>& path, LayoutResult& out) {
  if (auto* p = node.pane()) {
    out.panes.emplace_back(p->id, r);
    return;
  }
  auto& g = *node.group();
  auto rects = split(g.axis, r, g.shares, g.shares.size());
  const std::size_t count = std::min(rects.size(), g.children.size());
  for (std::size_t i = 0; i < count; ++i) {
    // The divider follows child i in the gap that split left, and stores a copy of the path to
    // this group. That is why it is added before i is pushed.
    if (i + 1 < rects.size()) {
      const Rect& c = rects[i];
      Rect d = g.axis == Axis::Row ? Rect{c.x + c.width, r.y, DIVIDER_PX, r.height}
                                   : Rect{r.x, c.y + c.height, r.width, DIVIDER_PX};
      out.dividers.push_back(Divider{path, i, d, g.axis});
    }
    path.push_back(i);
    walk(g.children[i], rects[i], path, out);
    path.pop_back();
  }
}

LayoutResult layout(const Node& root, const Rect& area) {
  LayoutResult out;
  std::vector<std::size_t> path;
  walk(root, area, path, out);
  for (auto& [id, r] : out.panes) r = snapped(r);
  for (auto& d : out.dividers) d.rect = snapped(d.rect);
  return out;
}

bool fits(const Node& root, const Rect& area, const MinSizes& mins) {
  LayoutResult res;
  std::vector<std::size_t> path;
  walk(root, area, path, res);
  std::vector<const Pane*> panes;
  root.collect(panes);
  for (const Pane* p : panes) {
    auto [mw, mh] = mins.pane(*p);
    // Matched by pane id, not by position; a pane that walk gave no rectangle counts as not
    // fitting.
    auto it =
        std::find_if(res.panes.begin(), res.panes.end(), [&](auto& e) { return e.first == p->id; });
    if (it == res.panes.end()) return false;
    const Rect& r = it->second;
    // Written so that NaN on either side fails.
    if (!(r.width + SIZE_TOLERANCE >= mw) || !(r.height + SIZE_TOLERANCE >= mh)) return false;
  }
  return true;
}

// An empty path names the root itself. The result is empty when the path leaves the tree or ends
// at a pane, since only a group has dividers to move.
std::optional<Rect> group_rect(const Node& root, const std::vector<std::size_t>& path,
                               const Rect& area) {
  const Node* node = &root;
  Rect r = area;
  for (std::size_t k : path) {
    auto* g = node->group();
    if (!g) return std::nullopt;
    auto rects = split(g->axis, r, g->shares, g->shares.size());
    if (k >= rects.size()) return std::nullopt;
    r = rects[k];
    if (k >= g->children.size()) return std::nullopt;
    node = &g->children[k];
  }
  if (!node->group()) return std::nullopt;
  return r;
}

// Along the group's own axis, the child that needs the most relative to its share decides.
// Minimums of 240 at shares 0.25 and 0.75 need 960 and 320, so the answer is 960 plus one divider,
// 961. Across the axis the children share the full extent and the largest minimum counts.
float min_extent_keeping_ratios(const Node& node, Axis axis, const MinSizes& mins) {
  if (auto* p = node.pane()) {
    auto [w, h] = mins.pane(*p);
    return axis == Axis::Row ? w : h;
  }
  auto& g = *node.group();
  const std::size_t n = g.children.size();
  if (g.axis == axis) {
    const float gaps = n == 0 ? 0.0f : static_cast<float>(n - 1);
    float largest = 0.0f;
    for (std::size_t i = 0; i < std::min(g.shares.size(), n); ++i) {
      // The lower bound on the share keeps a zero share from dividing by zero.
      float need = min_extent_keeping_ratios(g.children[i], axis, mins) /
                   std::max(g.shares[i], SMALLEST_SHARE);
      largest = max_skip_nan(largest, need);
    }
    return gaps + largest;
  }
  float largest = 0.0f;
  for (auto& c : g.children)
    largest = max_skip_nan(largest, min_extent_keeping_ratios(c, axis, mins));
  return largest;
}

float least_extent(const Node& node, Axis axis, const MinSizes& mins) {
  if (auto* p = node.pane()) {
    auto [w, h] = mins.pane(*p);
    return axis == Axis::Row ? w : h;
  }
  const auto& g = *node.group();
  float out = 0.0f;
  for (const auto& c : g.children) {
    const float each = least_extent(c, axis, mins);
    // Shares may move here, so along the axis the needs simply add up: two panes of 240 and their
    // divider need 481, whatever their ratio.
    out = g.axis == axis ? out + each : max_skip_nan(out, each);
  }
  if (g.axis == axis && !g.children.empty()) out += static_cast<float>(g.children.size() - 1);
  return out;
}

namespace {

// Sizes along the group's axis: the shares' own where every child gets its least, else the
// children under it raised to it and the rest of the room shared among the others as before.
std::optional<std::vector<float>> settled_sizes(const Group& g, float avail,
                                                const std::vector<float>& least) {
  const std::size_t n = least.size();
  float needed = 0.0f;
  bool short_of = false;
  for (std::size_t i = 0; i < n; ++i) {
    needed += least[i];
    if (g.shares[i] * avail + SIZE_TOLERANCE < least[i]) short_of = true;
  }
  // Empty means the shares stay as they are: either nobody is short, or the room cannot hold all
  // the minimums. The negated comparison sends a NaN sum the same way.
  if (!short_of || !(needed <= avail + SIZE_TOLERANCE)) return std::nullopt;
  std::vector<bool> held(n, false);
  std::vector<float> sizes(n, 0.0f);
  // With 100 to share, shares 0.2, 0.4, 0.4 and least sizes 30, 10, 10, the first pass gives 20,
  // 40, 40 and holds the first child at 30; the second splits the remaining 70 into 35 and 35.
  // Raising one child can push another under its least, hence the repeat. Held children are never
  // released, so the loop ends.
  for (bool again = true; again;) {
    again = false;
    float room = avail, free_share = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
      if (held[i])
        room -= least[i];
      else
        free_share += g.shares[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (held[i]) {
        sizes[i] = least[i];
        continue;
      }
      sizes[i] = free_share > 0.0f ? g.shares[i] / free_share * room : 0.0f;
      if (sizes[i] + SIZE_TOLERANCE < least[i]) {
        held[i] = true;
        again = true;
      }
    }
  }
  return sizes;
}

}  // namespace

void settle(Node& root, const Rect& area, const MinSizes& mins) {
  auto* g = root.group();
  if (!g) return;
  const std::size_t n = std::min(g->children.size(), g->shares.size());
  const float extent = g->axis == Axis::Row ? area.width : area.height;
  const float avail = std::max(extent - static_cast<float>(n == 0 ? 0 : n - 1), 0.0f);
  std::vector<float> least;
  for (std::size_t i = 0; i < n; ++i) least.push_back(least_extent(g->children[i], g->axis, mins));
  if (avail > 0.0f) {
    if (auto sizes = settled_sizes(*g, avail, least)) {
      for (std::size_t i = 0; i < n; ++i) g->shares[i] = (*sizes)[i] / avail;
      normalise(g->shares);
    }
  }
  // Split again with the new shares, so the children settle within the room they now really have.
  auto rects = split(g->axis, area, g->shares, n);
  for (std::size_t i = 0; i < n; ++i) settle(g->children[i], rects[i], mins);
}

}  // namespace tarnwick::layout::geometry
