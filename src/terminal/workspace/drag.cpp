// Tab drags within a workspace and from other windows, and divider drags.

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using layout::DropSpot;
using model::TabKind;
namespace drop = layout::drop;

bool contains(const layout::Rect& r, float x, float y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Each distance is divided by its own zone depth, a quarter of the side but at least 40 px, and
// the smallest share wins. In a 400 by 100 rectangle the depths are 100 and 40, so a point 30 px
// from the left (0.3) and 10 px from the top (0.25) gives Up. On a tie the earlier candidate
// stays.
std::optional<layout::Edge> edge_zone(const layout::Rect& r, float x, float y) {
  float zx = std::max(r.width * 0.25f, EDGE_ZONE_MIN_PX);
  float zy = std::max(r.height * 0.25f, EDGE_ZONE_MIN_PX);
  const std::pair<layout::Edge, float> candidates[] = {
      {layout::Edge::Left, (x - r.x) / zx},
      {layout::Edge::Right, (r.x + r.width - x) / zx},
      {layout::Edge::Up, (y - r.y) / zy},
      {layout::Edge::Down, (r.y + r.height - y) / zy},
  };
  std::optional<std::pair<layout::Edge, float>> best;
  for (const auto& c : candidates) {
    // Written as a negation so that a share that is not a number is dropped too.
    if (!(c.second < 1.0f)) continue;
    if (!best || c.second < best->second) best = c;
  }
  if (!best) return std::nullopt;
  return best->first;
}

// The switch has no default, so a compiler can warn about a kind left out; the last return serves
// values outside the enum.
const char* kind_icon(TabKind kind) {
  switch (kind) {
    case TabKind::Terminal: return "terminal";
    case TabKind::Files: return "folder";
    case TabKind::Snippets: return "bolt";
    case TabKind::Editor: return "file";
    case TabKind::Image: return "image";
    case TabKind::Tunnels: return "tunnel";
    case TabKind::Info: return "activity";
    case TabKind::Web: return "globe";
    case TabKind::Extension: return "box";
  }
  return "box";
}

// Negative and non-finite sizes become 0. The stored size is what the drag code compares positions
// with to tell inside from outside, while the viewport also gets the title bar's height unless the
// workspace is mini.
void WorkspaceView::set_body(float width, float height) {
  width = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
  height = std::isfinite(height) ? std::max(height, 0.0f) : 0.0f;
  body_w_ = width;
  body_h_ = height;
  set_viewport(width, mini_ ? height : height + TITLE_BAR_PX);
}

// The page recorded is the active one, not one looked up from the tab. An unknown tab gives
// nothing, and a tab without a machine leaves that field empty.
std::optional<DraggedTab> WorkspaceView::dragged(TabId tab) const {
  auto it = model_.tabs.find(tab);
  if (it == model_.tabs.end()) return std::nullopt;
  DraggedTab d;
  if (auto* m = model_.machine_of(it->second)) d.machine = std::pair{m->color, m->short_name};
  d.title = it->second.title;
  d.workspace = id_;
  d.icon = kind_icon(it->second.kind);
  d.tab = tab;
  d.page = model_.active;
  return d;
}

// Tries the drop on a copy of the visible page and reports whether the layout took it, so the
// model stays as it was. An empty `from_page` never equals the active page, so a tab from another
// window takes the insert or split path instead of the move.
bool WorkspaceView::can_drop(TabId tab, std::optional<std::size_t> from_page,
                             const DropSpot& target, const layout::Rect& bounds) const {
  layout::Page copy = model_.visible();
  auto mins = this->mins();
  if (from_page == model_.active) return copy.move_tab(tab, target, bounds, mins).ok();
  if (auto* bar = std::get_if<drop::TabBar>(&target))
    return copy.insert_tab(bar->pane, bar->index, tab).ok();
  if (auto* edge = std::get_if<drop::Edge>(&target)) {
    return copy.split(edge->pane, edge->edge, tab, bounds, mins).ok();
  }
  return copy.append_column(tab, bounds, mins).ok();
}

std::optional<std::size_t> WorkspaceView::on_tab_drag_move(const DraggedTab& d, Point at,
                                                           Point screen) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
  const bool own = d.workspace == id_;
  TabId tab = d.tab;
  std::optional<std::size_t> start_page = d.page;
  if (!own) {
    // Ids from another window may clash with ours, so the trial uses one that is free here: one
    // past the largest key, as the map is ordered. With tabs 3 and 7 that is 8; with no tabs it is
    // 1.
    tab = TabId{model_.tabs.empty() ? 1 : model_.tabs.rbegin()->first.value + 1};
    start_page.reset();
  }
  if (own) {
    // Only our own drags report leaving the body. Each move outside sends the new screen point,
    // and the first move back inside sends one empty event to end it.
    bool outside = at.x < 0 || at.y < 0 || at.x >= body_w_ || at.y >= body_h_;
    if (outside) {
      drag_outside_ = true;
      emit_event(WorkspaceEvent::DragOutside{screen});
      // `on_tab_release_outside` does nothing without this, so it is set even if no move inside
      // came first.
      dragging_ = tab;
      if (std::exchange(drop_target_, std::nullopt)) notify();
      return std::nullopt;
    }
    if (std::exchange(drag_outside_, false)) emit_event(WorkspaceEvent::DragOutside{std::nullopt});
  }

  auto area = page_area();
  auto result = shown_layout();
  const auto& origin = drop_geometry_.origin;
  // `at` is in body coordinates, as are the measured tabs and page buttons, but the pane
  // rectangles start at the page area's origin. Until that origin is measured no pane can become a
  // target.
  float px = origin ? at.x - origin->x : 0, py = origin ? at.y - origin->y : 0;
  std::optional<DropSpot> target;
  if (origin) {
    // Targets are tried in a fixed order and the first hit wins: tab bar band, page button, new
    // page button, then the pane's body.
    for (const auto& [pane, r] : result.panes) {
      if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + TAB_BAR_ZONE_PX) {
        std::uint64_t index = 0;
        if (auto* p = model_.visible().pane(pane)) {
          for (TabId t : p->tabs) {
            auto b = drop_geometry_.tabs.find(t);
            // The index is the number of tabs whose middle lies left of the pointer. With tabs at
            // 0-100, 100-200 and 200-300, a pointer at 160 has passed 50 and 150, so the index is
            // 2. Tabs not yet measured are not counted.
            if (b != drop_geometry_.tabs.end() && b->second.x + 0.5f * b->second.width < at.x)
              ++index;
          }
        }
        target = drop::TabBar{pane, index};
        break;
      }
    }
  }
  if (!target) {
    for (const auto& [page, r] : drop_geometry_.pages) {
      if (contains(r, at.x, at.y)) {
        target = drop::PageButton{page};
        break;
      }
    }
  }
  if (!target && drop_geometry_.new_page && contains(*drop_geometry_.new_page, at.x, at.y)) {
    target = drop::NewPageButton{};
  }
  if (!target && origin) {
    for (const auto& [pane, r] : result.panes) {
      if (!contains(r, px, py)) continue;
      // The edge zones are laid out below the tab bar band, so Up means the top of the content.
      // The height is kept at 1 or more for panes shorter than the band.
      layout::Rect body{r.x, r.y + TAB_BAR_ZONE_PX, r.width,
                        std::max(r.height - TAB_BAR_ZONE_PX, 1.0f)};
      if (auto e = edge_zone(body, px, py)) {
        // A split that does not fit still becomes the target, marked as not allowed; `on_tab_drop`
        // and `take_foreign_place` then leave it undone.
        bool allowed = can_drop(tab, start_page, drop::Edge{pane, *e, true}, area);
        target = drop::Edge{pane, *e, allowed};
      } else {
        target = drop::Pane{pane};
      }
      break;
    }
  }

  bool changed = false;
  // `dragging_` is set for our own tabs only; a foreign drag shows up here just as a drop target.
  if (own && dragging_ != tab) {
    dragging_ = tab;
    changed = true;
  }
  std::optional<std::size_t> arm;
  // Comparing the targets keeps pointer moves within the same spot from causing a notify each. The
  // index check comes first because `std::get<T>(*b)` throws when the alternatives differ.
  auto same = [](const std::optional<DropSpot>& a, const std::optional<DropSpot>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->index() != b->index()) return false;
    return std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          const auto& y = std::get<T>(*b);
          if constexpr (std::is_same_v<T, drop::TabBar>)
            return x.pane == y.pane && x.index == y.index;
          else if constexpr (std::is_same_v<T, drop::Edge>)
            return x.pane == y.pane && x.edge == y.edge && x.allowed == y.allowed;
          else if constexpr (std::is_same_v<T, drop::Pane>)
            return x.pane == y.pane;
          else if constexpr (std::is_same_v<T, drop::PageButton>)
            return x.index == y.index;
          else
            return true;
        },
        *a);
  };
  if (!same(target, drop_target_)) {
    if (target) {
      // The page index is returned only by the move that makes its button the target. Later moves
      // over the same button return nothing, so the caller is not told to arm again.
      if (auto* pb = std::get_if<drop::PageButton>(&*target)) arm = pb->index;
    }
    drop_target_ = target;
    changed = true;
  }
  if (changed) notify();
  return arm;
}

// Acts only if the drag still runs and still points at the same page button, since the pointer may
// have moved on while the caller waited.
void WorkspaceView::page_switch_due(std::size_t page, bool in_progress) {
  auto* pb = drop_target_ ? std::get_if<drop::PageButton>(&*drop_target_) : nullptr;
  if (!pb || pb->index != page || !in_progress) return;
  if (page >= model_.pages.size() || page == model_.active) return;
  model_.active = page;
  model_.focus = first_pane();
  drop_target_.reset();
  // These rectangles belong to the page just left and would give wrong hits on the new one. The
  // page buttons and the origin are kept.
  drop_geometry_.strips.clear();
  drop_geometry_.tabs.clear();
  notify();
}

void WorkspaceView::on_tab_drop(const DraggedTab& d) {
  // The drag state is cleared before any check, so every early return leaves the drag finished.
  auto target = std::exchange(drop_target_, std::nullopt);
  dragging_.reset();
  drag_outside_ = false;
  // Drops from other windows are carried out by the target window's widget with take and place.
  if (d.workspace != id_ || !target || !model_.tabs.contains(d.tab)) {
    notify();
    return;
  }
  // The tab may have left its start page meanwhile; it moves from wherever it is now.
  auto start = page_holding(d.tab);
  if (!start) {
    notify();
    return;
  }
  auto area = page_area();
  auto mins = this->mins();
  std::optional<PaneId> landed;
  if (std::holds_alternative<drop::NewPageButton>(*target)) {
    if (!model_.pages[*start].page.take_tab(d.tab).ok()) {
      notify();
      return;
    }
    // The tab leaves its old page first. The page made here is then reached through `visible()`,
    // and the tab goes into its first pane.
    new_page();
    auto first = first_pane();
    if (first && model_.visible().insert_tab(*first, 0, d.tab).ok()) {
      landed = first;
    } else {
      // Never leave a tab on no page.
      auto& back = model_.pages[*start].page;
      if (auto panes = back.panes(); !panes.empty())
        (void)back.insert_tab(panes.front()->id, 0, d.tab);
    }
  } else {
    auto* edge = std::get_if<drop::Edge>(&*target);
    auto* bar = std::get_if<drop::TabBar>(&*target);
    // A page button, the middle of a pane or an edge that is not allowed moves nothing.
    if (bar || (edge && edge->allowed)) {
      if (*start == model_.active) {
        auto r = model_.visible().move_tab(d.tab, *target, area, mins);
        // Between pages the move is a take followed by an insert, so it is tried on a copy before
        // the tab is taken out.
        if (r) landed = *r;
      } else if (can_drop(d.tab, start, *target, area)) {
        auto& from = model_.pages[*start].page;
        // Pane and position are noted before the take, because afterwards the page can no longer
        // tell where the tab was.
        auto holder = from.pane_of(d.tab);
        std::uint64_t pos = 0;
        if (holder) {
          const auto& tabs = from.pane(*holder)->tabs;
          pos =
              static_cast<std::uint64_t>(std::find(tabs.begin(), tabs.end(), d.tab) - tabs.begin());
        }
        if (from.take_tab(d.tab).ok()) {
          auto& to = model_.visible();
          if (edge) {
            auto r = to.split(edge->pane, edge->edge, d.tab, area, mins);
            if (r) landed = *r;
          } else if (to.insert_tab(bar->pane, bar->index, d.tab).ok()) {
            landed = bar->pane;
          }
          // If the insert or split failed after all, the tab returns to its old pane and position,
          // or to the front of the first pane when that pane is gone.
          if (!landed) {
            auto& back = model_.pages[*start].page;
            if (holder && back.pane(*holder))
              (void)back.insert_tab(*holder, pos, d.tab);
            else if (auto panes = back.panes(); !panes.empty())
              (void)back.insert_tab(panes.front()->id, 0, d.tab);
          }
        }
      }
    }
  }
  if (landed) {
    if (auto* p = model_.visible().pane(*landed)) {
      auto it = std::find(p->tabs.begin(), p->tabs.end(), d.tab);
      if (it != p->tabs.end()) {
        (void)model_.visible().select_tab(*landed,
                                          static_cast<std::uint64_t>(it - p->tabs.begin()));
      }
    }
    // A pane showing snippets gets the focus only when no pane has it; otherwise the focus stays
    // where it was.
    if (!(shows_snippets(*landed) && model_.focus)) {
      model_.focus = *landed;
      focus_active();
    }
    // The move may have removed the pane that had the focus.
    if (model_.focus && !model_.visible().pane(*model_.focus)) model_.focus = first_pane();
  }
  notify();
}

// With `in_progress` false the drag is already over and only leftover state is cleared. Otherwise
// a release beyond the body becomes a DropOutside event, while one inside changes nothing here.
void WorkspaceView::on_tab_release_outside(Point at, Point screen, bool in_progress) {
  if (!in_progress) {
    bool had = dragging_ || drop_target_;
    bool outside = std::exchange(drag_outside_, false);
    if (had) {
      dragging_.reset();
      drop_target_.reset();
    }
    if (outside) emit_event(WorkspaceEvent::DragOutside{std::nullopt});
    notify();
    return;
  }
  if (!dragging_) return;
  bool inside = at.x >= 0 && at.y >= 0 && at.x < body_w_ && at.y < body_h_;
  if (inside) return;
  TabId tab = *dragging_;
  if (!content(tab)) return;
  dragging_.reset();
  drop_target_.reset();
  drag_outside_ = false;
  // The event's last field is false when `home_` is marked alone and this is its only tab.
  bool alone = home_ && home_->alone && model_.tabs.size() == 1;
  emit_event(WorkspaceEvent::DropOutside{tab, screen, !alone});
  notify();
}

// Unlike a drop, this also throws away the measured geometry. Without a drag or target there is no
// notify, so it may be called at any time.
void WorkspaceView::cancel_tab_drag() {
  bool had = dragging_ || drop_target_;
  dragging_.reset();
  drop_target_.reset();
  drop_geometry_.clear();
  if (std::exchange(drag_outside_, false)) emit_event(WorkspaceEvent::DragOutside{std::nullopt});
  if (had) notify();
}

// Uses up the target, so a second call returns nothing. The place names the page by id instead of
// index. A pane's middle, a page button and a refused edge give no place.
std::optional<Place> WorkspaceView::take_foreign_place() {
  auto target = std::exchange(drop_target_, std::nullopt);
  notify();
  if (!target) return std::nullopt;
  auto page = model_.pages[model_.active].id;
  if (auto* bar = std::get_if<drop::TabBar>(&*target))
    return Place::tab_bar(page, bar->pane, bar->index);
  if (auto* edge = std::get_if<drop::Edge>(&*target); edge && edge->allowed) {
    return Place::edge(page, edge->pane, edge->edge);
  }
  if (std::holds_alternative<drop::NewPageButton>(*target)) return Place::new_page();
  return std::nullopt;
}

// The divider is remembered by its path and index in the layout, and each later move looks it up
// again through them.
void WorkspaceView::start_divider_drag(const layout::Divider& divider, Point at) {
  divider_drag_ = DividerDrag{divider.path, divider.index, at, divider.axis};
  notify();
}

void WorkspaceView::on_drag_move(Point at, bool left_held) {
  if (!divider_drag_) return;
  // The button may have been released where no release event reached us.
  if (!left_held) {
    end_divider_drag();
    return;
  }
  auto& d = *divider_drag_;
  bool rows = d.axis == layout::Axis::Column;
  float delta = rows ? at.y - d.last.y : at.x - d.last.x;
  // A pointer position that is not a number would poison every share of the group.
  if (!std::isfinite(delta) || delta == 0.0f) return;
  // The layout may apply less than asked, and `last` advances only by what was applied, so the
  // divider stays with the pointer. If a move from 100 to 150 is cut to 20, `last` is 120; coming
  // back to 130 still asks for +10, and the divider turns back only once the pointer is below 120.
  auto applied = model_.visible().drag_divider(d.path, d.index, page_area(), mins(), delta);
  if (!applied || !std::isfinite(*applied)) return;
  (rows ? d.last.y : d.last.x) += *applied;
  notify();
}

void WorkspaceView::end_divider_drag() {
  if (!std::exchange(divider_drag_, std::nullopt)) return;
  notify();
}

}  // namespace tarnwick::workspace
