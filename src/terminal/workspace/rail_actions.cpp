// What the buttons of the tool rails do, and the rail requests that go to the shell.

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using model::TabKind;

namespace {

// The machine a tool works on: the active tab's, or for "info" that of the snippet target.
const model::Machine* machine_for(const model::Workspace& m,
                                  const std::optional<std::pair<TabId, model::Tab>>& active,
                                  std::optional<TabId> target, bool allow_target) {
  if (active) {
    if (auto* machine = m.machine_of(active->second)) return machine;
  }
  // Reached also when the active tab has no machine, so the target can stand in for it.
  if (!allow_target || !target) return nullptr;
  auto it = m.tabs.find(*target);
  return it == m.tabs.end() ? nullptr : m.machine_of(it->second);
}

}  // namespace

// Decides whether a button is dimmed, what its tooltip says and whether a click goes through. Its
// machine lookup has to stay in step with rail_click; ids not named here are ready at all times.
bool WorkspaceView::tool_ready(std::string_view id) const {
  if (id == "files" || id == "tunnels") {
    auto a = active_tab();
    auto* m = a ? model_.machine_of(a->second) : nullptr;
    return m && m->panel_capable();
  }
  if (id == "info") {
    auto* m = machine_for(model_, active_tab(), snippet_target(), true);
    return m && m->panel_capable();
  }
  return true;
}

// Dispatches on the tool id; an unknown id does nothing. The point matters to the terminal tool
// alone, whose menu opens there.
void WorkspaceView::rail_click(std::string_view id, Point at) {
  auto active = active_tab();
  auto index_of = [&](const model::Machine* m) -> std::optional<std::size_t> {
    if (!m) return std::nullopt;
    // Pointer distance from the start of the vector is the index, so the third machine gives 2.
    // This holds only for pointers into model_.machines, not for copies.
    return static_cast<std::size_t>(m - model_.machines.data());
  };
  if (id == "web") {
    open_web(std::nullopt, std::nullopt);
  } else if (id == "files") {
    auto* m = active ? model_.machine_of(active->second) : nullptr;
    if (!m || !m->panel_capable()) return;
    if (auto place = tool_place("files"))
      emit_event(WorkspaceEvent::OpenFiles{std::nullopt, *place, *m->id});
  } else if (id == "info") {
    // The snippet target may supply the machine here, as in tool_ready, while tunnels below insist
    // on the active tab's own.
    if (auto i = index_of(machine_for(model_, active, snippet_target(), true))) {
      open_machine_panel(TabKind::Info, *i, std::nullopt);
    }
  } else if (id == "tunnels") {
    if (auto i = index_of(machine_for(model_, active, std::nullopt, false))) {
      open_machine_panel(TabKind::Tunnels, *i, std::nullopt);
    }
  } else if (id == "terminal") {
    // A new column on the terminal's rail side when one fits, else the focused pane.
    Place column = look_.rails.rail.side_of("terminal") == rail::Side::Left ? Place::left_column()
                                                                            : Place::right_column();
    // Stays empty when no column fits and no pane has the focus, and then no menu opens.
    std::optional<Place> place;
    if (can_place_as(column, TabKind::Terminal, page_area()))
      place = column;
    else if (model_.focus)
      place = here(*model_.focus);
    if (place) open_menu(MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Terminal, *place}}, at);
  } else if (id == "snippets") {
    new_snippets(tool_place("snippets").value_or(Place::right_column()));
  }
}

// Acts by the kind of entry; a separator matches no branch. Pages open only where tool_place finds
// room, and an extension without a page has its script run instead.
void WorkspaceView::rail_item_click(const rail::Item& item) {
  if (auto* web = std::get_if<rail::Entry::Web>(&item.entry.v)) {
    if (auto place = tool_place(item.id)) open_web(web->url, place);
  } else if (auto* ext = std::get_if<rail::Entry::Extension>(&item.entry.v)) {
    if (ext->has_page) {
      if (auto place = tool_place(item.id)) open_extension(ext->extension, place);
    } else {
      emit_event(WorkspaceEvent::RunScript{ext->extension, "button"});
    }
  } else if (auto* b = std::get_if<rail::Entry::Builtin>(&item.entry.v)) {
    if (b->tool && !b->tool->inert && tool_ready(b->tool->id)) {
      // This path carries no click position, so a terminal menu opened from here gets the default
      // point.
      rail_click(b->tool->id, {});
    }
  }
}

// Changes no rail itself: the move goes out as an event, with the index counted in the side's full
// list.
void WorkspaceView::rail_dropped(const std::string& tool, std::uint64_t index, rail::Side side) {
  emit_event(WorkspaceEvent::RailMoved{tool, index, side});
}

void WorkspaceView::open_window_menu(Point at) { emit_event(WorkspaceEvent::OpenMenu{at}); }

}  // namespace tarnwick::workspace
