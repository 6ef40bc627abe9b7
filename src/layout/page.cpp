/*
 * Edits a page's split tree and tabs by pane id. split and column_with work on a copy: they settle
 * it to the sizes on screen, change it, run validate and then move it over the page, so a failure
 * discards the copy along with its advanced id counter. move_tab does the same except when
 * reordering within one tab bar. Inserting, selecting and removing tabs happen in place without a
 * size test.
 */
#include "layout/page.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tarnwick::layout {
namespace {

using K = LayoutError::Kind;

base::Err<LayoutError> fail(K k) { return base::Err<LayoutError>{error(k)}; }

}  // namespace

// Id 0 is taken by the first pane, so the counter starts at 1.
Page::Page(TabId first) : root_(Pane{{first}, PaneId{0}, 0}), next_(1) {}

std::vector<const Pane*> Page::panes() const {
  std::vector<const Pane*> out;
  root_.collect(out);
  return out;
}

std::optional<PaneId> Page::pane_of(TabId tab) const {
  for (const Pane* p : panes())
    if (std::find(p->tabs.begin(), p->tabs.end(), tab) != p->tabs.end()) return p->id;
  return std::nullopt;
}

std::optional<std::string> Page::check() const {
  std::unordered_set<TabId> seen;
  // The flag tells the tree whether the root is a lone pane, the one place where remove_from_pane
  // leaves a pane without tabs. The set is shared by the whole walk.
  if (auto m = root_.check(root_.is_pane(), seen)) return m;
  if (unsigned d = root_.depth(); d > MAX_DEPTH)
    return "depth " + std::to_string(d) + " exceeds " + std::to_string(MAX_DEPTH);
  return std::nullopt;
}

LayoutResultOf<void> Page::validate(const Rect& area, const MinSizes& mins) const {
  // The order decides which error is reported. check() tests the depth as well, but would report
  // it as a broken invariant instead of TooDeep.
  if (root_.depth() > MAX_DEPTH) return fail(K::TooDeep);
  if (!geometry::fits(root_, area, mins)) return fail(K::TooSmall);
  if (auto m = check()) return base::Err<LayoutError>{LayoutError::invariant(*m)};
  return base::Ok{};
}

LayoutResult Page::layout(const Rect& area, const MinSizes& mins) const {
  // Settling a copy keeps the stored shares, so the original proportions return when the area
  // grows again.
  Node shown = root_;
  geometry::settle(shown, area, mins);
  return geometry::layout(shown, area);
}

LayoutResultOf<void> Page::insert_tab(PaneId pane, std::uint64_t index, TabId tab) {
  if (pane_of(tab)) return fail(K::DuplicateTab);
  Pane* p = root_.find(pane);
  if (!p) return fail(K::NotFound);
  // An index past the end appends: 9 in a pane of two tabs becomes 2. The inserted tab becomes the
  // active one.
  std::uint64_t at = std::min<std::uint64_t>(index, p->tabs.size());
  p->tabs.insert(p->tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
  p->active = at;
  return base::Ok{};
}

LayoutResultOf<void> Page::select_tab(PaneId pane, std::uint64_t index) {
  Pane* p = root_.find(pane);
  if (!p || index >= p->tabs.size()) return fail(K::NotFound);
  p->active = index;
  return base::Ok{};
}

// The holder must exist and contain the tab; callers get it from pane_of, and nothing is checked
// again here.
void Page::remove_from_pane(PaneId holder, TabId tab) {
  Pane* p = root_.find(holder);
  auto it = std::find(p->tabs.begin(), p->tabs.end(), tab);
  auto i = static_cast<std::uint64_t>(it - p->tabs.begin());
  p->tabs.erase(it);
  // Keeps the same tab active when an earlier one leaves. With tabs A, B, C and C active, removing
  // A moves active from 2 to 1, still C. Removing C itself leaves 2, which the next line lowers to
  // 1, so B takes over.
  if (i < p->active) --p->active;
  p->active = p->tabs.empty() ? 0 : std::min<std::uint64_t>(p->active, p->tabs.size() - 1);
  // An emptied pane leaves the tree unless it is the root, which stays as an empty pane.
  if (p->tabs.empty() && !root_.is_pane()) {
    root_.remove_pane(holder);
    root_.flatten();
  }
}

LayoutResultOf<void> Page::take_tab(TabId tab) {
  auto holder = pane_of(tab);
  if (!holder) return fail(K::NotFound);
  remove_from_pane(*holder, tab);
  return base::Ok{};
}

LayoutResultOf<void> Page::close_tab(TabId tab) { return take_tab(tab); }

LayoutResultOf<PaneId> Page::split(PaneId pane, Edge edge, TabId tab, const Rect& area,
                                   const MinSizes& mins) {
  if (pane_of(tab)) return fail(K::DuplicateTab);
  // A change starts from the panes as they are shown.
  Page copy = *this;
  copy.settle(area, mins);
  Pane fresh{{tab}, PaneId{copy.next_}, 0};
  const PaneId id = fresh.id;
  ++copy.next_;
  if (!copy.root_.split_inner(pane, edge, fresh)) return fail(K::NotFound);
  copy.root_.flatten();
  if (auto v = copy.validate(area, mins); !v) return base::Err<LayoutError>{v.error()};
  *this = std::move(copy);
  return id;
}

LayoutResultOf<PaneId> Page::column_with(TabId tab, std::optional<float> width, bool at_start,
                                         const Rect& area, const MinSizes& mins) {
  if (pane_of(tab)) return fail(K::DuplicateTab);
  // A given width gets two tries that differ only in the flag passed to push_share. The second
  // starts from a new copy and runs only if the first result failed validation; the error of the
  // last try is returned.
  const int attempts = width ? 2 : 1;
  LayoutError last = error(K::Invariant);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    Page copy = *this;
    copy.settle(area, mins);
    Pane fresh{{tab}, PaneId{copy.next_}, 0};
    const PaneId id = fresh.id;
    ++copy.next_;
    // A new column needs a row at the root, so a lone pane or a column group is first wrapped as
    // the only child of one.
    if (copy.root_.is_pane() || copy.root_.group()->axis == Axis::Column) {
      Group row;
      row.axis = Axis::Row;
      row.children.push_back(std::move(copy.root_));
      row.shares = {1.0f};
      copy.root_ = Node(std::move(row));
    }
    Group& row = *copy.root_.group();
    if (width) {
      float f = *width / std::max(area.width, 1.0f);
      row.push_share(Node(std::move(fresh)), attempt == 0, at_start, f);
    } else {
      const float n = static_cast<float>(row.children.size());
      // An even part for the newcomer, with the others keeping their ratios: shares 0.5 and 0.5
      // are scaled by 2/3 to a third each, and the new column gets the remaining third.
      for (float& s : row.shares) s *= n / (n + 1.0f);
      row.put(Node(std::move(fresh)), at_start, 1.0f / (n + 1.0f));
    }
    auto v = copy.validate(area, mins);
    if (v) {
      *this = std::move(copy);
      return id;
    }
    last = v.error();
  }
  return base::Err<LayoutError>{last};
}

LayoutResultOf<PaneId> Page::append_column(TabId tab, const Rect& area, const MinSizes& mins) {
  return column_with(tab, std::nullopt, false, area, mins);
}

LayoutResultOf<PaneId> Page::prepend_column(TabId tab, bool width_given, const Rect& area,
                                            const MinSizes& mins, float width) {
  return column_with(tab, width_given ? std::optional<float>(width) : std::nullopt, true, area,
                     mins);
}

LayoutResultOf<PaneId> Page::append_column_width(TabId tab, const Rect& area, const MinSizes& mins,
                                                 float width) {
  return column_with(tab, width, false, area, mins);
}

LayoutResultOf<PaneId> Page::move_tab(TabId tab, const DropSpot& spot, const Rect& area,
                                      const MinSizes& mins) {
  auto source = pane_of(tab);
  if (!source) return fail(K::NotFound);
  const bool only_tab = root_.find(*source)->tabs.size() == 1;
  const bool root_is_pane = root_.is_pane();

  // Reordering within one bar changes no pane sizes, so it runs in place and skips validation. The
  // index counts the tabs without the moved one: A to index 2 in A, B, C gives B, C, A.
  if (auto* bar = std::get_if<drop::TabBar>(&spot); bar && bar->pane == *source) {
    Pane* s = root_.find(*source);
    s->tabs.erase(std::find(s->tabs.begin(), s->tabs.end(), tab));
    auto at = std::min<std::uint64_t>(bar->index, s->tabs.size());
    s->tabs.insert(s->tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
    s->active = at;
    return *source;
  }
  const auto* edge = std::get_if<drop::Edge>(&spot);
  const bool is_bar = std::holds_alternative<drop::TabBar>(spot);
  // Taking the only tab would remove the very pane the drop aims at.
  if (edge && edge->pane == *source && only_tab) return fail(K::SelfDrop);
  // Spots other than a bar or an edge add a column at the end; for a lone pane with one tab that
  // would only rebuild the same page.
  if (!is_bar && !edge && root_is_pane && only_tab) return fail(K::SelfDrop);

  Page copy = *this;
  // The tab has to leave first, because split and append_column refuse a tab the page already
  // holds. Target pane ids stay valid, as removal does not renumber panes.
  copy.remove_from_pane(*source, tab);
  copy.settle(area, mins);
  PaneId holder;
  if (edge) {
    auto r = copy.split(edge->pane, edge->edge, tab, area, mins);
    if (!r) return base::Err<LayoutError>{r.error()};
    holder = *r;
  } else if (!is_bar) {
    auto r = copy.append_column(tab, area, mins);
    if (!r) return base::Err<LayoutError>{r.error()};
    holder = *r;
  } else {
    auto& b = std::get<drop::TabBar>(spot);
    if (copy.pane_of(tab)) return fail(K::DuplicateTab);
    Pane* target = copy.root_.find(b.pane);
    if (!target) return fail(K::NotFound);
    auto at = std::min<std::uint64_t>(b.index, target->tabs.size());
    target->tabs.insert(target->tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
    target->active = at;
    holder = b.pane;
  }
  // split and append_column have validated already; the tab bar branch relies on this test, since
  // minimum sizes may depend on a pane's tabs.
  if (auto v = copy.validate(area, mins); !v) return base::Err<LayoutError>{v.error()};
  *this = std::move(copy);
  return holder;
}

LayoutResultOf<float> Page::drag_divider(const std::vector<std::size_t>& path, std::size_t index,
                                         const Rect& area, const MinSizes& mins, float delta) {
  // The divider moves from where it is shown.
  settle(area, mins);
  auto rect = geometry::group_rect(root_, path, area);
  if (!rect) return fail(K::NotFound);
  Node* node = &root_;
  for (std::size_t k : path) {
    Group* g = node->group();
    if (!g || k >= g->children.size()) return fail(K::NotFound);
    node = &g->children[k];
  }
  Group* g = node->group();
  if (!g || index + 1 >= g->children.size() || index + 1 >= g->shares.size())
    return fail(K::NotFound);

  const float extent = g->axis == Axis::Row ? rect->width : rect->height;
  const float n = static_cast<float>(g->children.size());
  const float avail = std::max(extent - (n - 1.0f), 0.0f);
  const float before = g->shares[index] * avail;
  const float after = g->shares[index + 1] * avail;
  // Inner shares do not change during a drag, so each side's limit is the extent at which its
  // nested panes still fit at their current ratios, and at least one pixel.
  const float min_before =
      std::max(geometry::min_extent_keeping_ratios(g->children[index], g->axis, mins), 1.0f);
  const float min_after =
      std::max(geometry::min_extent_keeping_ratios(g->children[index + 1], g->axis, mins), 1.0f);
  // The bounds always enclose zero, so a side already under its minimum can grow but not shrink.
  // With 300 on both sides and minimums of 240 they are -60 and 60, and a delta of 100 moves 60,
  // giving 360 and 240.
  const float lo = -std::max(before - min_before, 0.0f);
  const float hi = std::max(after - min_after, 0.0f);
  // A NaN delta from a broken pointer event moves nothing.
  const float moved = std::isnan(delta) ? 0.0f : std::clamp(delta, lo, hi);
  if (avail > 0.0f) {
    // What one side gains the other loses, so the sum of the two shares is kept and the other
    // children hold their sizes.
    g->shares[index] = (before + moved) / avail;
    g->shares[index + 1] = (after - moved) / avail;
    normalise(g->shares);
  }
  return moved;
}

std::optional<Page> Page::from_shape(const Shape& shape) {
  std::uint64_t next = 0;
  std::unordered_set<TabId> placed;
  auto root = shape::build(shape, next, placed);
  // Without a root from build, the page becomes a single empty pane with id 0, and the counter
  // goes on at 1.
  if (!root) return Page(Node(Pane{{}, PaneId{0}, 0}), 1);
  // Flattened before the depth is measured, so nesting that flatten removes does not count against
  // the limit. No area is known here, so sizes are not tested.
  root->flatten();
  if (root->depth() > MAX_DEPTH) return std::nullopt;
  Page page(std::move(*root), next);
  if (page.check()) return std::nullopt;
  return page;
}

}  // namespace tarnwick::layout
