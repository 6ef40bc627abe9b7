// Placing tabs, taking them out, and moving them between places and workspaces.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using model::TabKind;

std::optional<PaneId> Place::pane_id() const {
  if (auto* p = std::get_if<Pane>(&v)) return p->pane;
  if (auto* e = std::get_if<Edge>(&v)) return e->pane;
  if (auto* b = std::get_if<TabBar>(&v)) return b->pane;
  return std::nullopt;
}

Place WorkspaceView::here(PaneId pane) const {
  return Place::pane(model_.pages[model_.active].id, pane);
}

// Gives the width a kind asks for when it is put in a column of its own; none makes put_into_page
// append the column without a set width. For an area 2000 wide the panel kinds get 500, as long as
// the least width plus the divider is not more.
std::optional<float> column_width(TabKind kind, const layout::Rect& area) {
  switch (kind) {
    case TabKind::Files:
    case TabKind::Tunnels:
    case TabKind::Info:
    // A quarter of the pages, never less than a pane's least width: a quarter of the smallest
    // window (about 200 px) is narrower than the panels are drawn whole in.
    case TabKind::Extension:
      return std::max(area.width / 4, layout::DEFAULT_MIN_WIDTH + layout::DIVIDER_PX);
    case TabKind::Snippets: return SNIPPETS_COLUMN_PX;
    default: return std::nullopt;
  }
}

namespace {

std::uint64_t tab_count(const layout::Page& page, PaneId pane) {
  auto* p = page.pane(pane);
  return p ? p->tabs.size() : 0;
}

}  // namespace

// Changes just the page it is given, not the view, which lets can_place_as run it on a copy.
// NewPage and InPlaceOf end in NotFound at the bottom, so place_tab has to resolve them first.
layout::LayoutResultOf<PaneId> WorkspaceView::put_into_page(layout::Page& page, const Place& place,
                                                            TabId id, TabKind kind,
                                                            const layout::Rect& area,
                                                            const layout::MinSizes& mins) const {
  using R = layout::LayoutResultOf<PaneId>;
  if (auto* p = std::get_if<Place::Pane>(&place.v)) {
    auto r = page.insert_tab(p->pane, tab_count(page, p->pane), id);
    return r ? R(p->pane) : R(base::err(r.error()));
  }
  if (auto* b = std::get_if<Place::TabBar>(&place.v)) {
    // The wanted index may be out of date: index 5 in a pane with 3 tabs becomes 3, the end of the
    // bar.
    auto r = page.insert_tab(b->pane, std::min(b->index, tab_count(page, b->pane)), id);
    return r ? R(b->pane) : R(base::err(r.error()));
  }
  if (auto* e = std::get_if<Place::Edge>(&place.v))
    return page.split(e->pane, e->edge, id, area, mins);
  auto width = column_width(kind, area);
  if (std::holds_alternative<Place::RightColumn>(place.v)) {
    return width ? page.append_column_width(id, area, mins, *width)
                 : page.append_column(id, area, mins);
  }
  if (std::holds_alternative<Place::LeftColumn>(place.v)) {
    return page.prepend_column(id, width.has_value(), area, mins, width.value_or(0));
  }
  return R(base::err(layout::error(layout::LayoutError::Kind::NotFound)));
}

// Makes the place's page the visible one, since place_tab lays out on the visible page. False
// means the page no longer exists; a place without a page or a pane needs no switch and gives
// true.
bool WorkspaceView::settle_page(const Place& place) {
  if (!place.page || !place.pane_id()) return true;
  auto index = model_.page_index(*place.page);
  if (!index) return false;
  if (*index != model_.active) switch_page(*index);
  return true;
}

// Adds a tab under a new id and returns nothing on success; a value returned is the tab handed
// back, content included. The place is reduced step by step: a new page to its first pane, a tab
// that is gone to the focused pane, a closed page to the focused or first pane.
std::optional<MovedTab> WorkspaceView::place_tab(std::optional<model::Machine> machine,
                                                 TabKind kind, content::ContentView content,
                                                 std::optional<std::string> title,
                                                 std::optional<TabFrom> moved, Place place) {
  std::optional<MovedTab> refused;
  // Moves the machine and content out, so it may run once and must be followed by a return.
  auto give_back = [&] {
    refused = MovedTab{
        std::move(machine), title.value_or(""), std::move(content), kind, std::nullopt, moved};
    return refused;
  };
  if (std::holds_alternative<Place::NewPage>(place.v)) {
    new_page();
    auto panes = model_.visible().panes();
    place = here(panes.front()->id);
  }
  if (auto* in = std::get_if<Place::InPlaceOf>(&place.v)) {
    if (model_.tabs.contains(in->tab)) {
      replace_in_place(in->tab, std::move(machine), kind, std::move(content), refused);
      return refused;
    }
    if (!model_.focus) return give_back();
    place = here(*model_.focus);
  }
  // A place on a page that has been closed meanwhile goes to the focused pane instead.
  if (!settle_page(place)) {
    auto target = model_.focus ? model_.focus : first_pane();
    if (!target) return give_back();
    place = here(*target);
  }

  std::optional<std::size_t> index;
  if (machine)
    index = moved ? model_.moved_machine_index(*machine) : model_.machine_index(*machine);
  TabId id = model_.next_tab_id();
  std::string tab_title;
  if (title) {
    tab_title = *title;
  } else if (auto own = content.title()) {
    tab_title = kind == TabKind::Terminal ? model_.free_title(index, *own) : *own;
  } else {
    tab_title = model_.new_title(index, kind);
  }
  // The record goes into the model before mins() is taken and the page is laid out, just as
  // can_place_as adds its trial tab first. If both tries below fail, it is erased again.
  model_.tabs[id] = model::Tab{index, tab_title, model::Demo{}, kind};

  auto area = page_area();
  auto m = mins();
  auto landed = put_into_page(model_.visible(), place, id, kind, area, m);
  if (!landed) {
    auto fallback = model_.focus ? model_.focus : first_pane();
    if (fallback) {
      landed = put_into_page(model_.visible(), here(*fallback), id, kind, area, m);
    }
    if (!landed) {
      log::warn("add tab: {}", landed.error().display());
      model_.tabs.erase(id);
      title = tab_title;
      return give_back();
    }
  }
  PaneId pane = *landed;
  // A tab landing in a snippets pane leaves the focus where it is, unless nothing has the focus
  // yet.
  if (!(shows_snippets(pane) && model_.focus)) model_.focus = pane;
  add_boxed(id, std::move(content));
  focus_active();
  notify();
  // The tab has a new id here, so the event pairs it with the old workspace and id. This also
  // happens when put_back returns a tab to its own workspace.
  if (moved) emit_event(WorkspaceEvent::TabArrived{moved->workspace, moved->tab, id});
  return std::nullopt;
}

// Swaps what the tab shows while its id, title and place in the layout stay the same. refused is
// filled only if the old content has unsaved changes; otherwise the swap goes through.
void WorkspaceView::replace_in_place(TabId tab, std::optional<model::Machine> machine, TabKind kind,
                                     content::ContentView content,
                                     std::optional<MovedTab>& refused) {
  auto* old = this->content(tab);
  if (old && old->unsaved()) {
    // Replacing would throw away unsaved work: the new content goes back to the caller.
    log::info("workspace: tab {}: not replaced, it holds unsaved changes", tab.value);
    refused = MovedTab{std::move(machine), model_.tabs[tab].title, std::move(content), kind,
                       std::nullopt};
    return;
  }
  auto& record = model_.tabs[tab];
  if (!machine) {
    record.machine.reset();
  } else {
    auto current = model_.valid_index(record);
    // A machine record that has no id and is not local is overwritten in place, so other tabs
    // using the same index follow to the new machine. If machines[0] is such a record and
    // machines[1] already has the new id, overwriting would leave two records with that id, so the
    // tab is pointed at a looked-up index instead.
    bool direct = current && !model_.machines[*current].id && !model_.machines[*current].local;
    bool id_taken = false;
    if (machine->id) {
      for (std::size_t i = 0; i < model_.machines.size(); ++i) {
        if (i != current && model_.machines[i].id == machine->id) id_taken = true;
      }
    }
    if (direct && !id_taken) {
      model_.machines[*current] = *machine;
      if (machine->id) model_.latest[*machine->id] = *current;
    } else {
      record.machine = model_.machine_index(*machine);
    }
  }
  record.kind = kind;

  // A terminal that replaces a restored tab takes over its start-up settings and directory. This
  // has to happen before remove_content takes the placeholder out and before the terminal is
  // handed to the view.
  auto placeholder = content_of<RestoredTabApi>(tab);
  auto terminal = std::dynamic_pointer_cast<TerminalTabApi>(content.as_any());
  if (placeholder && terminal) {
    terminal->set_startup(placeholder->startup());
    terminal->set_skip_startup(placeholder->skip_startup());
    if (auto dir = placeholder->dir()) terminal->start_in(*dir);
  }
  if (old && old->is_live()) log::info("workspace: tab {}: live session replaced", tab.value);
  remove_content(tab);
  add_boxed(tab, std::move(content));
  if (auto a = active_tab(); a && a->first == tab) focus_active();
  notify();
}

// Takes a tab out with its content so that it can be placed elsewhere. The origin is noted while
// the tab is still in its pane, and the record and content are not touched until the layout has
// let the tab go.
std::optional<MovedTab> WorkspaceView::take_tab(TabId tab) {
  auto it = model_.tabs.find(tab);
  auto cit = contents_.find(tab);
  if (it == model_.tabs.end() || cit == contents_.end()) return std::nullopt;
  auto page = page_holding(tab);
  if (!page) return std::nullopt;
  auto& p = model_.pages[*page];
  Origin origin{p.id, *p.page.pane_of(tab), 0};
  if (auto* pane = p.page.pane(origin.pane)) {
    origin.index = static_cast<std::uint64_t>(std::find(pane->tabs.begin(), pane->tabs.end(), tab) -
                                              pane->tabs.begin());
  }
  if (!p.page.take_tab(tab)) return std::nullopt;

  TabContent taken = std::move(cit->second);
  contents_.erase(cit);
  taken.subscription.reset();
  MovedTab moved{machine_copy(tab), it->second.title, std::move(taken.content),
                 it->second.kind,   origin,           TabFrom{id_, tab}};
  model_.tabs.erase(it);
  if (model_.focus && !model_.visible().pane(*model_.focus)) model_.focus = first_pane();
  if (last_terminal_ == tab) last_terminal_.reset();
  notify();
  return moved;
}

// Tries the old position first; if its page or pane is gone, the focused pane, and with no focus a
// new page. The tab comes back under a new id, as place_tab gives one.
bool WorkspaceView::put_back(MovedTab tab) {
  Place place = Place::new_page();
  if (tab.origin) {
    auto index = model_.page_index(tab.origin->page);
    if (index && model_.pages[*index].page.pane(tab.origin->pane)) {
      place = Place::tab_bar(tab.origin->page, tab.origin->pane, tab.origin->index);
    } else if (model_.focus) {
      place = here(*model_.focus);
    }
  } else if (model_.focus) {
    place = here(*model_.focus);
  }
  auto refused = place_tab(std::move(tab.machine), tab.kind, std::move(tab.content),
                           std::move(tab.title), tab.from, place);
  return !refused;
}

bool WorkspaceView::move_tab(WorkspaceView& from, TabId tab, WorkspaceView& to, Place place) {
  auto moved = from.take_tab(tab);
  if (!moved) return false;
  // place_tab hands a refused tab back without its origin, so it is kept aside and set again
  // below; without it put_back would choose the focused pane instead of the old position.
  auto origin = moved->origin;
  auto refused = to.place_tab(moved->machine, moved->kind, std::move(moved->content), moved->title,
                              moved->from, std::move(place));
  if (refused) {
    refused->origin = origin;
    bool back = from.put_back(std::move(*refused));
    log::warn("workspace: tab {} could not be moved{}", tab.value,
              back ? "; it stays where it was" : "");
    return false;
  }
  log::info("workspace: tab {} moved to another workspace", tab.value);
  return true;
}

// Handles drops of a tab from the visible page of this workspace. The two page buttons take the
// tab out and place it anew, which gives it a new id; a drop within the page just moves it in the
// layout, so its id, record and content stay.
bool WorkspaceView::drop_tab(std::uint64_t source_workspace, TabId tab,
                             const layout::DropSpot& spot) {
  if (source_workspace != id_) {
    log::debug("workspace: drop from another workspace left to the shell");
    return false;
  }
  if (!model_.visible().pane_of(tab)) return false;
  if (auto* pb = std::get_if<layout::drop::PageButton>(&spot)) {
    if (pb->index >= model_.pages.size() || pb->index == model_.active) return false;
    auto moved = take_tab(tab);
    if (!moved) return false;
    switch_page(pb->index);
    auto target = model_.focus ? model_.focus : first_pane();
    Place place = target ? here(*target) : Place::new_page();
    auto refused = place_tab(moved->machine, moved->kind, std::move(moved->content), moved->title,
                             moved->from, place);
    if (refused) put_back(std::move(*refused));
    return !refused;
  }
  if (std::holds_alternative<layout::drop::NewPageButton>(spot)) {
    auto moved = take_tab(tab);
    if (!moved) return false;
    auto refused = place_tab(moved->machine, moved->kind, std::move(moved->content), moved->title,
                             moved->from, Place::new_page());
    if (refused) put_back(std::move(*refused));
    return !refused;
  }
  auto r = model_.visible().move_tab(tab, spot, page_area(), mins());
  if (!r) return false;
  if (!(shows_snippets(*r) && model_.focus)) model_.focus = *r;
  // Checked after the line above, because a focus kept away from a snippets pane may be on a pane
  // that the move has removed.
  if (model_.focus && !model_.visible().pane(*model_.focus)) model_.focus = first_pane();
  focus_active();
  notify();
  return true;
}

// Tells whether the place would take a tab of this kind, without changing the view. For a tab to
// be replaced it checks just that the tab exists; replace_in_place may still refuse because of
// unsaved changes.
bool WorkspaceView::can_place_as(const Place& place, TabKind kind,
                                 const layout::Rect& bounds) const {
  if (std::holds_alternative<Place::NewPage>(place.v)) return true;
  if (auto* in = std::get_if<Place::InPlaceOf>(&place.v)) return model_.tabs.contains(in->tab);
  const layout::Page* page = &model_.visible();
  if (place.page) {
    auto index = model_.page_index(*place.page);
    if (!index) return false;
    page = &model_.pages[*index].page;
  }
  if (std::holds_alternative<Place::Pane>(place.v) ||
      std::holds_alternative<Place::TabBar>(place.v)) {
    return page->pane(*place.pane_id()) != nullptr;
  }
  auto tabs = model_.tabs;
  tabs[PROVISIONAL_TAB] = model::Tab{0, "", model::Demo{}, kind};
  model::PaneMins m(tabs);
  layout::Page copy = *page;
  return put_into_page(copy, place, PROVISIONAL_TAB, kind, bounds, m).ok();
}

// Passes over snippets panes while there is another; on a page with nothing else the first of them
// is given.
std::optional<PaneId> WorkspaceView::first_pane() const {
  auto panes = model_.visible().panes();
  if (panes.empty()) return std::nullopt;
  for (auto* p : panes) {
    if (!shows_snippets(p->id)) return p->id;
  }
  return panes.front()->id;
}

std::unique_ptr<WorkspaceView> WorkspaceView::from_moved(MovedTab moved, Environment& env,
                                                         TabFactory& factory) {
  // Named as a workspace opened on the machine is, so both windows call it the same.
  std::string title = moved.machine ? moved.machine->name : moved.title;
  return with_titled(std::move(title), std::move(moved.machine), moved.kind, std::move(moved.title),
                     std::move(moved.content), env, factory);
}

// An unknown tool counts as a web tab. Tools other than the terminal get a column on their rail's
// side if it fits, and otherwise go to the focused or first pane; none means the visible page has
// neither.
std::optional<Place> WorkspaceView::tool_place(std::string_view tool) const {
  TabKind kind = TabKind::Web;
  if (tool == "terminal")
    kind = TabKind::Terminal;
  else if (tool == "files")
    kind = TabKind::Files;
  else if (tool == "snippets")
    kind = TabKind::Snippets;
  else if (tool == "tunnels")
    kind = TabKind::Tunnels;
  else if (tool == "info")
    kind = TabKind::Info;
  else if (tool.starts_with("ext:"))
    kind = TabKind::Extension;
  if (kind != TabKind::Terminal) {
    Place column = look_.rails.rail.side_of(tool) == rail::Side::Left ? Place::left_column()
                                                                      : Place::right_column();
    if (can_place_as(column, kind, page_area())) return column;
  }
  if (auto pane = model_.focus ? model_.focus : first_pane()) return here(*pane);
  return std::nullopt;
}

}  // namespace tarnwick::workspace
