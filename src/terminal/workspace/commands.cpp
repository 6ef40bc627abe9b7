// The bound commands the workspace handles, and moving the focus between panes.

#include "terminal/workspace/commands.hpp"

#include <algorithm>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

namespace commands {

// Gap is the distance from the current pane's edge to the facing edge of a candidate, overlap the
// length they share along that edge. Going right from a pane 100×200 at the origin, panes at x 101
// covering y 0 to 50 and 50 to 200 both have gap 1; overlaps of 50 and 150 pick the second. Panes
// on the far side have a large negative gap and drop out. An unknown current pane gives nullopt.
std::optional<layout::PaneId> neighbor(
    const std::vector<std::pair<layout::PaneId, layout::Rect>>& panes, layout::PaneId current,
    layout::Edge d) {
  auto cur =
      std::find_if(panes.begin(), panes.end(), [&](const auto& p) { return p.first == current; });
  if (cur == panes.end()) return std::nullopt;
  const layout::Rect c = cur->second;
  std::optional<layout::PaneId> best;
  float best_gap = 0, best_overlap = 0;
  for (const auto& [id, r] : panes) {
    if (id == current) continue;
    float gap = 0, overlap = 0;
    switch (d) {
      case layout::Edge::Left: gap = c.x - (r.x + r.width); break;
      case layout::Edge::Right: gap = r.x - (c.x + c.width); break;
      case layout::Edge::Up: gap = c.y - (r.y + r.height); break;
      case layout::Edge::Down: gap = r.y - (c.y + c.height); break;
    }
    if (d == layout::Edge::Left || d == layout::Edge::Right) {
      overlap = std::min(c.y + c.height, r.y + r.height) - std::max(c.y, r.y);
    } else {
      overlap = std::min(c.x + c.width, r.x + r.width) - std::max(c.x, r.x);
    }
    overlap = std::max(overlap, 0.0f);
    // Panes may touch or overlap by up to 1.5 px after snapping.
    if (!(gap > -1.5f) || !(overlap > 0)) continue;
    // Slightly overlapping panes count as touching, so gaps of -1 and 0 tie and the overlap
    // decides.
    float g = std::max(gap, 0.0f);
    // The comparisons are strict, so on a full tie the pane listed earlier stays.
    if (!best || g < best_gap || (g == best_gap && overlap > best_overlap)) {
      best = id;
      best_gap = g;
      best_overlap = overlap;
    }
  }
  return best;
}

}  // namespace commands

// Returns whether a neighbour was found, not whether the focus moved: a snippets pane is found but
// the focus stays where it was.
bool WorkspaceView::focus_toward(layout::Edge direction) {
  if (!model_.focus) return false;
  auto result = shown_layout();
  auto n = commands::neighbor(result.panes, *model_.focus, direction);
  if (!n) return false;
  if (!shows_snippets(*n)) {
    model_.focus = *n;
    focus_active();
  }
  notify();
  return true;
}

// Returns false when the command had nothing to act on, such as no active tab or no second page to
// go to; true means it was carried out or passed on.
bool WorkspaceView::run_command(Cmd cmd) {
  // One step forward or back, wrapping at both ends.
  auto wrap = [](std::size_t current, std::size_t count, int step) {
    // Adding count - 1 steps back without going below zero in unsigned arithmetic: of 3, index 0
    // goes back to (0+3+2)%3 = 2 and index 2 forward to 0. Count must not be zero; both callers
    // require at least two.
    return (current + count + (step > 0 ? 1 : count - 1)) % count;
  };
  switch (cmd) {
    case Cmd::NewTerminal: return new_terminal_here(std::nullopt);
    case Cmd::SplitRight: return new_terminal_here(layout::Edge::Right);
    case Cmd::SplitDown: return new_terminal_here(layout::Edge::Down);
    case Cmd::CloseTab: {
      auto a = active_tab();
      if (!a) return false;
      request_close_tab(a->first);
      return true;
    }
    case Cmd::NextTab:
    case Cmd::PrevTab: {
      if (!model_.focus) return false;
      const auto* pane = model_.visible().pane(*model_.focus);
      if (!pane || pane->tabs.size() < 2) return false;
      std::size_t n = pane->tabs.size();
      // An active index past the end is taken as the last tab before stepping, so 5 of 3 tabs
      // counts as 2 and the next one is 0.
      select_tab(pane->id,
                 wrap(std::min<std::size_t>(pane->active, n - 1), n, cmd == Cmd::NextTab ? 1 : -1));
      return true;
    }
    case Cmd::MoveToWindow: {
      auto a = active_tab();
      // Needs a tab that has content. The tab stays in the model here; only an event asks for the
      // move.
      if (!a || !content(a->first)) return false;
      if (home_ && home_->alone && model_.tabs.size() == 1) return false;
      emit_event(WorkspaceEvent::MoveToNewWindow{a->first, std::nullopt});
      return true;
    }
    case Cmd::FocusLeft: return focus_toward(layout::Edge::Left);
    case Cmd::FocusRight: return focus_toward(layout::Edge::Right);
    case Cmd::FocusUp: return focus_toward(layout::Edge::Up);
    case Cmd::FocusDown: return focus_toward(layout::Edge::Down);
    case Cmd::NewPage: new_page(); return true;
    case Cmd::NextPage:
    case Cmd::PrevPage: {
      std::size_t n = model_.pages.size();
      if (n < 2) return false;
      switch_page(wrap(model_.active, n, cmd == Cmd::NextPage ? 1 : -1));
      return true;
    }
    case Cmd::RenamePage: start_rename(model_.active); return true;
    case Cmd::ClosePage:
      // The last page cannot be closed, which keeps the rule set by the constructor that a
      // workspace has at least one.
      if (model_.pages.size() < 2) return false;
      request_close_page(model_.active);
      return true;
    case Cmd::Find:
    case Cmd::Copy:
    case Cmd::Paste:
    case Cmd::ZoomIn:
    case Cmd::ZoomOut:
    case Cmd::ZoomReset: {
      auto a = active_tab();
      if (!a) return false;
      // These commands are the terminal's own: a tab with some other content gives null and the
      // command is not handled, otherwise the terminal's answer is passed on.
      auto term = content_of<TerminalTabApi>(a->first);
      return term ? term->command(cmd) : false;
    }
    case Cmd::Files:
    case Cmd::Tunnels: {
      auto a = active_tab();
      // Both tools work on a machine, so a tab without a valid machine index is refused.
      if (!a || !model_.valid_index(a->second)) return false;
      if (cmd == Cmd::Files)
        open_files();
      else
        open_tunnels();
      return true;
    }
    case Cmd::Snippets: {
      // Uses the place tool_place gives for snippets, and the right column when it gives none.
      auto place = tool_place("snippets");
      new_snippets(place ? *place : Place::right_column());
      return true;
    }
    default: return false;
  }
}

}  // namespace tarnwick::workspace
