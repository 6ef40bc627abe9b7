// Tabs leaving their window: to another window from the tab menu, into a new window, or
// released over another window at the end of a drag.

#include <QGuiApplication>
#include <QScreen>

#include "base/log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/shell_flows.hpp"

namespace tarnwick::app {

namespace {

using workspace::MovedTab;
using workspace::Place;

// The content of a tab in transit is move-only; deferred steps share it through this.
using Carried = std::shared_ptr<std::optional<MovedTab>>;

Place default_place(const workspace::WorkspaceView& view) {
  const auto& m = view.model();
  auto pane = m.focus ? m.focus : view.first_pane();
  if (!pane || m.pages.empty()) return Place::new_page();
  return Place::pane(m.pages[m.active].id, *pane);
}

workspace::WorkspaceView* find_view(Shell& shell, std::uint64_t id) {
  for (auto* v : shell.all_workspaces()) {
    if (v->id() == id) return v;
  }
  return nullptr;
}

// A tab that found no place goes back where it came from while that workspace exists; only
// when it is gone too does the tab end, with its session.
void give_back(Shell& shell, std::uint64_t source, std::optional<MovedTab> refused) {
  if (!refused) return;
  if (auto* from = find_view(shell, source)) {
    if (from->put_back(std::move(*refused))) return;
  }
  log::warn("move tab: no place left for the tab; it is closed");
  if (refused->content) refused->content.disconnect();
}

std::optional<MovedTab> place_into(workspace::WorkspaceView& view, MovedTab moved, Place place) {
  return view.place_tab(std::move(moved.machine), moved.kind, std::move(moved.content),
                        std::move(moved.title), moved.from, place);
}

// A workspace made around a moved tab is heard only once it is added, after the tab landed:
// what waits for the tab is told here.
void follow_into(Shell& shell, const std::optional<workspace::TabFrom>& from,
                 const workspace::WorkspaceView& made) {
  if (!from || made.model().tabs.empty()) return;
  shell.follow_moved_tab(from->workspace, from->tab, made.id(), made.model().tabs.begin()->first);
}

void bring_to_front(Shell& shell, WindowId win) {
  if (const Win* w = shell.find(win); w && w->handle) {
    w->handle->raise();
    w->handle->activateWindow();
  }
}

}  // namespace

void ShellFlows::move_to_window(Shell& shell, workspace::WorkspaceView& from, WindowId target,
                                workspace::TabId tab) {
  if (!shell.find(target)) return;
  auto moved = from.take_tab(tab);
  if (!moved) return;
  Carried carried = std::make_shared<std::optional<MovedTab>>(std::move(moved));
  const std::uint64_t source = from.id();
  shell.defer([carried, target, source](Shell& s) {
    if (!*carried) return;
    Win* w = s.find(target);
    if (!w) {
      give_back(s, source, std::move(*carried));
      return;
    }
    if (auto* view = w->active_view()) {
      give_back(s, source, place_into(*view, std::move(**carried), default_place(*view)));
    } else {
      const auto from = (*carried)->from;
      auto made = workspace::WorkspaceView::from_moved(std::move(**carried), s.environment(),
                                                       s.tab_factory());
      follow_into(s, from, *made);
      s.flows().add_workspace(s, target, std::move(made));
    }
    carried->reset();
    log::info("tab moved to another window");
    bring_to_front(s, target);
  });
}

void ShellFlows::move_to_new_window(Shell& shell, workspace::WorkspaceView& from,
                                    workspace::TabId tab, std::optional<Point> at) {
  auto moved = from.take_tab(tab);
  if (!moved) return;
  std::string title = moved->title;
  if (moved->machine) title += " \u00B7 " + moved->machine->name;
  Bounds bounds;
  std::optional<std::string> display;
  std::size_t primary = 0;
  const auto displays = windows::displays(&primary);
  if (at) {
    auto placed = windows::placed_at(*at, displays, primary);
    bounds = placed.bounds;
    display = placed.display;
  } else {
    Bounds area{0, 0, windows::DEFAULT_SIZE.width, windows::DEFAULT_SIZE.height};
    if (primary < displays.size()) area = displays[primary].visible;
    bounds = windows::centred(windows::DEFAULT_SIZE, area);
  }
  auto options =
      windows::window_options(bounds, display, title, windows::min_size(shell.settings().mode));
  Carried carried = std::make_shared<std::optional<MovedTab>>(std::move(moved));
  shell.open_window_with(options, false,
                         [carried](AppWindow& window) -> std::unique_ptr<workspace::WorkspaceView> {
                           auto s = window.shell().lock();
                           if (!s || !*carried) return nullptr;
                           const auto from = (*carried)->from;
                           auto view = workspace::WorkspaceView::from_moved(
                               std::move(**carried), s->environment(), s->tab_factory());
                           carried->reset();
                           if (view) follow_into(*s, from, *view);
                           return view;
                         });
}

void ShellFlows::drop_outside(Shell& shell, workspace::WorkspaceView& from, workspace::TabId tab,
                              Point at, bool may_open_window, WindowId win) {
  // The other windows, the most recently activated first; windows never activated keep their
  // opening order after them.
  auto candidates = shell.drop_windows(win);
  const auto& front = shell.front();
  auto rank = [&](WindowId id) {
    auto it = std::find(front.begin(), front.end(), id);
    return it == front.end() ? front.size() : std::size_t(it - front.begin());
  };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const auto& a, const auto& b) { return rank(a.id) < rank(b.id); });
  for (const auto& c : candidates) {
    if (!c.handle || !c.handle->isVisible()) continue;
    const QRect g = c.handle->frameGeometry();
    if (at.x < g.x() || at.x >= g.x() + g.width() || at.y < g.y() || at.y >= g.y() + g.height()) {
      continue;
    }
    // A place another window showed takes the drop itself (its workspace widget receives it);
    // a release that comes back here fell where that window showed none, such as its title bar
    // or its connection centre: the tab stays where it was.
    return;
  }
  if (may_open_window) move_to_new_window(shell, from, tab, at);
}

}  // namespace tarnwick::app
