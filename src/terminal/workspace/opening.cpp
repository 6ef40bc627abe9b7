// Opening tabs and panels, and the queries that keep open panels current.

#include <algorithm>
#include <tuple>

#include "base/log.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using model::TabKind;

// Opens tabs and panels and finds the ones already open. The openers for terminals, files,
// tunnels, info and extensions work out a place and emit an event that carries it; open_web
// instead builds its content and places it directly. A machine's panel is first looked for on the
// visible page and selected if found, so a second request there adds no duplicate. The other
// methods scan the tab map or the content map to collect panels, show an open file, pass on a
// folder change, or list tabs whose session ended over a host key.
bool WorkspaceView::new_terminal_here(std::optional<layout::Edge> direction) {
  if (!model_.focus) return false;
  auto a = active_tab();
  if (!a) return false;
  std::optional<std::string> profile;
  std::optional<std::uint64_t> id;
  auto term = content_of<TerminalTabApi>(a->first);
  // A local session is repeated through its profile id. Any other tab needs a machine with an id,
  // and with neither the call returns false before an event is sent.
  if (term && term->local_session() && term->profile_id()) {
    profile = term->profile_id();
  } else if (auto* m = model_.machine_of(a->second); m && m->id) {
    id = m->id;
  } else {
    return false;
  }
  Place place = here(*model_.focus);
  if (direction) {
    place = Place::edge(model_.pages[model_.active].id, *model_.focus, *direction);
    // Only an edge is checked against the page area; without a direction the place is the focused
    // pane and goes out as it is.
    if (!can_place_as(place, TabKind::Terminal, page_area())) return false;
  }
  if (profile) {
    emit_event(WorkspaceEvent::OpenLocal{profile, place});
  } else {
    emit_event(WorkspaceEvent::Connect{place, *id});
  }
  return true;
}

void WorkspaceView::open_files() {
  auto a = active_tab();
  if (!a) return;
  auto* m = model_.machine_of(a->second);
  // The id is read below without a test, so this relies on panel_capable being true only for
  // machines that have one.
  if (!m || !m->panel_capable()) return;
  if (auto place = tool_place("files")) {
    emit_event(WorkspaceEvent::OpenFiles{std::nullopt, *place, *m->id});
  }
}

namespace {

// The first tab of that machine and kind on the page, in tree order, with its pane and position.
std::optional<std::tuple<TabId, PaneId, std::uint64_t>> find_panel(const model::Workspace& w,
                                                                   std::size_t machine,
                                                                   TabKind kind) {
  // Only the visible page is searched: a panel that is open on another page does not count, and a
  // second one can be opened here.
  for (const auto* pane : w.visible().panes()) {
    for (std::uint64_t i = 0; i < pane->tabs.size(); ++i) {
      auto it = w.tabs.find(pane->tabs[i]);
      if (it != w.tabs.end() && it->second.kind == kind && w.valid_index(it->second) == machine) {
        return std::tuple{pane->tabs[i], pane->id, i};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// An open panel is selected and moves only if a folder is given; otherwise the folder travels with
// the event to the new panel.
void WorkspaceView::open_files_at(std::size_t machine, std::optional<std::string> folder) {
  if (machine >= model_.machines.size() || !model_.machines[machine].panel_capable()) return;
  if (auto found = find_panel(model_, machine, TabKind::Files)) {
    auto [tab, pane, pos] = *found;
    select_tab(pane, pos);
    if (auto files = content_of<FilesTabApi>(tab); files && folder) files->navigate(*folder);
    return;
  }
  if (auto place = tool_place("files")) {
    emit_event(WorkspaceEvent::OpenFiles{std::move(folder), *place, *model_.machines[machine].id});
  }
}

// Covers the tabs of all pages, unlike find_panel. A Files tab whose content is not a FilesTabApi
// is left out.
std::vector<std::shared_ptr<FilesTabApi>> WorkspaceView::file_panels(std::size_t machine) const {
  std::vector<std::shared_ptr<FilesTabApi>> out;
  for (const auto& [id, tab] : model_.tabs) {
    if (tab.kind != TabKind::Files || tab.machine != machine) continue;
    if (auto f = content_of<FilesTabApi>(id)) out.push_back(std::move(f));
  }
  return out;
}

std::vector<std::shared_ptr<SnippetsTabApi>> WorkspaceView::snippet_panels() const {
  std::vector<std::shared_ptr<SnippetsTabApi>> out;
  for (const auto& [id, tab] : model_.tabs) {
    if (tab.kind != TabKind::Snippets) continue;
    if (auto s = content_of<SnippetsTabApi>(id)) out.push_back(std::move(s));
  }
  return out;
}

void WorkspaceView::open_tunnels() {
  auto a = active_tab();
  if (!a) return;
  if (auto index = model_.valid_index(a->second))
    open_machine_panel(TabKind::Tunnels, *index, std::nullopt);
}

// Any kind other than Info is handled as Tunnels, for the place as well as for the event, so
// callers must pass one of these two. The given place is used only when no panel is found.
void WorkspaceView::open_machine_panel(TabKind kind, std::size_t machine,
                                       std::optional<Place> place) {
  if (machine >= model_.machines.size() || !model_.machines[machine].panel_capable()) return;
  if (auto found = find_panel(model_, machine, kind)) {
    auto [tab, pane, pos] = *found;
    select_tab(pane, pos);
    return;
  }
  if (!place) place = tool_place(kind == TabKind::Info ? "info" : "tunnels");
  if (!place) return;
  std::uint64_t id = *model_.machines[machine].id;
  if (kind == TabKind::Info) {
    emit_event(WorkspaceEvent::OpenInfo{*place, id});
  } else {
    emit_event(WorkspaceEvent::OpenTunnels{*place, id});
  }
}

// Without a place, the column on the side of the "web" rail entry is tried first, then the focused
// pane; if there is no focus either, nothing is opened.
void WorkspaceView::open_web(std::optional<std::string> url, std::optional<Place> place) {
  if (!place) {
    Place column = look_.rails.rail.side_of("web") == rail::Side::Left ? Place::left_column()
                                                                       : Place::right_column();
    if (can_place_as(column, TabKind::Web, page_area())) {
      place = column;
    } else if (model_.focus) {
      place = here(*model_.focus);
    } else {
      return;
    }
  }
  auto web = factory_.web(std::move(url));
  // A result means the tab was handed back unplaced. Its content already exists by then, so it is
  // disconnected here.
  if (auto refused = place_tab(std::nullopt, TabKind::Web, content::ContentView(web), std::nullopt,
                               std::nullopt, *place)) {
    refused->content.disconnect();
  }
}

void WorkspaceView::open_extension(const std::string& id, std::optional<Place> place) {
  if (!place) place = tool_place("ext:" + id);
  if (!place) return;
  emit_event(WorkspaceEvent::OpenExtension{*place, id});
}

// The connection and the path must both match; an empty connection matches only files that have
// none.
bool WorkspaceView::show_file(std::optional<std::uint64_t> connection, const std::string& path) {
  for (const auto& [id, c] : contents_) {
    auto file = content_of<FileTabApi>(id);
    if (!file || file->connection() != connection || file->remote_path() != path) continue;
    auto page = page_holding(id);
    if (!page) return false;
    // The page is switched first because the pane is then looked up on the visible page, and the
    // optional is read without a test.
    if (*page != model_.active) switch_page(*page);
    auto pane_id = *model_.visible().pane_of(id);
    const auto* pane = model_.visible().pane(pane_id);
    auto pos = std::find(pane->tabs.begin(), pane->tabs.end(), id) - pane->tabs.begin();
    select_tab(pane_id, static_cast<std::uint64_t>(pos));
    return true;
  }
  return false;
}

void WorkspaceView::remote_changed(const model::Machine& machine, const std::string& folder) {
  for (const auto& [id, c] : contents_) {
    // Panels on hidden pages are told as well, and nothing is filtered here: each panel gets the
    // machine and the folder to compare itself.
    if (auto files = content_of<FilesTabApi>(id)) files->remote_changed(machine, folder);
  }
}

std::vector<TabId> WorkspaceView::tabs_blocked_by_host_key(const model::Machine& machine) const {
  std::vector<TabId> out;
  for (const auto& [id, c] : contents_) {
    auto it = model_.tabs.find(id);
    if (it == model_.tabs.end()) continue;
    auto* m = model_.machine_of(it->second);
    // Machines are compared with same_place, not by index or id, so the argument need not be an
    // entry of this model.
    if (!m || !model::Machine::same_place(*m, machine)) continue;
    auto state = c.content.session_state();
    auto* reason = state ? content::ended(*state) : nullptr;
    if (reason && reason->template is<ssh::close::HostKeyChanged>()) out.push_back(id);
  }
  return out;
}

}  // namespace tarnwick::workspace
