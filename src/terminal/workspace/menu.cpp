// The one popup menu a workspace may show: opening, replacing and closing it.

#include <algorithm>
#include <tuple>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

namespace {

// Gives the shown menu's target when it is a tab menu that includes the content's own entries,
// else null. The pointer leads into the optional passed in, so it is good only while that menu is
// left in place.
const MenuTarget::TabMenu* content_menu(const std::optional<ShownMenu>& m) {
  if (!m) return nullptr;
  auto* t = std::get_if<MenuTarget::TabMenu>(&m->target.v);
  return t && t->with_content ? t : nullptr;
}

}  // namespace

// Replaces whatever menu is up. The old one is moved out first so the two targets can be compared:
// a content menu on tab 3 followed by one on tab 5, or by a page menu, calls menu_closed() on tab
// 3, while reopening it on tab 3 does not. Each call takes a new serial, even for the same target
// and point.
void WorkspaceView::open_menu(MenuTarget target, Point point) {
  auto serial = ++menu_counter_;
  auto old = std::move(menu_);
  menu_ = ShownMenu{std::move(target), point, serial};
  if (auto* was = content_menu(old)) {
    auto* now = content_menu(menu_);
    // The content keeps its menu state while its own menu is simply reopened.
    if (!now || now->tab != was->tab) {
      if (auto* c = content(was->tab)) c->menu_closed();
    }
  }
  notify();
}

void WorkspaceView::close_menu() {
  if (!menu_) return;
  auto old = std::move(menu_);
  // Moving from an optional leaves it engaged, so without this reset the menu would still count as
  // shown. It is also gone before menu_closed() runs, so a call back into close_menu() returns at
  // once.
  menu_.reset();
  if (auto* was = content_menu(old)) {
    if (auto* c = content(was->tab)) c->menu_closed();
  }
  notify();
}

}  // namespace tarnwick::workspace

// The entries of the tab, page and new-tab menus, and the tool section.

#include "i18n/i18n.hpp"

namespace tarnwick::workspace {

using i18n::Key;
using model::TabKind;
using ui::MenuEntry;

namespace {

std::string tx(Key k) { return std::string(i18n::t(k)); }
MenuEntry separator() { return MenuEntry{ui::MenuSeparator{}}; }
MenuEntry title(std::string text) { return MenuEntry{ui::MenuTitle{std::move(text)}}; }

}  // namespace

// Makes the action for a menu entry. An entry can outlive the view, so the weak token is tested
// before the view is touched, and an expired one makes the action do nothing. The menu is closed
// before fn runs because fn may open another one, as the split entries do; the other order would
// close that new menu straight away.
ui::Action WorkspaceView::wrap(std::function<void(WorkspaceView&)> fn) {
  std::weak_ptr<bool> alive = alive_;
  return ui::action([alive, this, fn = std::move(fn)] {
    if (alive.expired()) return;
    close_menu();
    fn(*this);
    notify();
  });
}

std::vector<MenuEntry> WorkspaceView::menu_entries(const MenuTarget& target, Point point) {
  if (auto* t = std::get_if<MenuTarget::TabMenu>(&target.v))
    return tab_menu(t->with_content, t->tab, point);
  if (auto* n = std::get_if<MenuTarget::NewTabMenu>(&target.v))
    return new_tab_menu(n->kind, n->place);
  auto i = std::get<MenuTarget::PageMenu>(target.v).index;
  std::vector<MenuEntry> out;
  out.push_back(MenuEntry::item(tx(Key::menu_rename), std::nullopt,
                                wrap([i](WorkspaceView& v) { v.start_rename(i); })));
  out.push_back(MenuEntry::item(tx(Key::menu_close), "x",
                                model_.pages.size() < 2 ? nullptr : wrap([i](WorkspaceView& v) {
                                  v.request_close_page(i);
                                })));
  return out;
}

// These lookups can come back empty independently, so the sections below test just the values they
// need. The pane is searched on the visible page, so a tab on another page has none and gets both
// split entries without an action.
std::vector<MenuEntry> WorkspaceView::tab_menu(bool with_content, TabId t, Point point) {
  std::vector<MenuEntry> out;
  auto* c = content(t);
  auto rec = model_.tabs.find(t);
  const model::Tab* tab = rec == model_.tabs.end() ? nullptr : &rec->second;
  const model::Machine* m = tab ? model_.machine_of(*tab) : nullptr;
  auto index = tab ? model_.valid_index(*tab) : std::nullopt;
  auto pane = model_.visible().pane_of(t);
  auto term = content_of<TerminalTabApi>(t);

  if (with_content && c) {
    auto own = c->menu_items();
    for (auto& e : own) {
      if (auto* item = std::get_if<ui::MenuItem>(&e.kind); item && item->action) {
        // Wrapping the content's own action makes it close the menu first and notify afterwards,
        // like the entries built here.
        auto inner = item->action;
        item->action = wrap([inner](WorkspaceView&) { (*inner)(); });
      }
      out.push_back(std::move(e));
    }
    // The entries were moved out, but the vector still has its length, so this still tells whether
    // the content gave some.
    if (!own.empty()) out.push_back(separator());
  }
  auto page = model_.pages[model_.active].id;
  for (auto [edge, key, icon] :
       {std::tuple{layout::Edge::Right, Key::menu_split_right, "split-right"},
        std::tuple{layout::Edge::Down, Key::menu_split_down, "split-down"}}) {
    // The trial uses a terminal, as the kind of tab is not known until the second menu.
    // can_place_as works on a copy of the page, so asking changes nothing.
    bool room =
        pane && can_place_as(Place::edge(page, *pane, edge), TabKind::Terminal, page_area());
    if (room) {
      Place place = Place::edge(page, *pane, edge);
      out.push_back(MenuEntry::item(
          tx(key), icon, wrap([place, point](WorkspaceView& v) {
            v.open_menu(MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Any, place}}, point);
          })));
    } else {
      out.push_back(
          MenuEntry::hint(MenuEntry::item(tx(key), icon, nullptr), tx(Key::menu_no_room)));
    }
  }
  if (with_content && tab && tab->kind == TabKind::Terminal && m && m->panel_capable()) {
    out.push_back(separator());
    auto dir = term ? term->cwd() : std::nullopt;
    if (dir && index) {
      auto i = *index;
      out.push_back(MenuEntry::item(tx(Key::menu_open_dir_in_files), "folder",
                                    wrap([i, dir](WorkspaceView& v) { v.open_files_at(i, dir); })));
    } else {
      out.push_back(
          MenuEntry::hint(MenuEntry::item(tx(Key::menu_open_dir_in_files), "folder", nullptr),
                          tx(Key::menu_no_dir)));
    }
  }
  if (m && m->proto == model::Proto::Serial && term) {
    // Decides at build time whether the two entries get an action. on_tab looks the terminal up
    // again when one is chosen, because the tab may have been closed, replaced or lost its serial
    // session while the menu was open.
    bool serial = term->serial_session();
    auto on_tab = [t](auto fn) {
      return [t, fn](WorkspaceView& v) {
        if (auto tt = v.content_of<TerminalTabApi>(t); tt && tt->serial_session()) fn(*tt);
      };
    };
    out.push_back(separator());
    out.push_back(MenuEntry::item(
        tx(Key::menu_send_break), "bolt",
        serial ? wrap(on_tab([](TerminalTabApi& x) { x.send_break(); })) : nullptr));
    out.push_back(MenuEntry::item(
        tx(Key::menu_hex_view),
        term->hex_view() ? std::optional<std::string>("check") : std::nullopt,
        serial ? wrap(on_tab([](TerminalTabApi& x) { x.set_hex_view(!x.hex_view()); })) : nullptr));
  }
  if (term) {
    out.push_back(separator());
    if (auto log = term->log_path()) {
      // u8string() yields char8_t units in C++20, so the name is copied over unit by unit to keep
      // its UTF-8 bytes in a std::string.
      auto name = log->filename().u8string();
      out.push_back(MenuEntry::hint(
          MenuEntry::item(tx(Key::menu_log_stop), "stop", wrap([t](WorkspaceView& v) {
                            if (auto tt = v.content_of<TerminalTabApi>(t)) tt->stop_log();
                          })),
          std::string(name.begin(), name.end())));
    } else {
      out.push_back(MenuEntry::item(tx(Key::menu_log_start), "file", wrap([t](WorkspaceView& v) {
                                      v.emit_event(WorkspaceEvent::ToggleLog{t});
                                    })));
    }
    out.push_back(MenuEntry::item(tx(Key::menu_log_folder), "folder", wrap([](WorkspaceView& v) {
                                    v.emit_event(WorkspaceEvent::OpenLogFolder{});
                                  })));
  }
  if (tab && tab->kind == TabKind::Terminal && m && startup_info(t)) {
    out.push_back(separator());
    out.push_back(MenuEntry::item(tx(Key::startup_menu), "terminal", wrap([t](WorkspaceView& v) {
                                    v.emit_event(WorkspaceEvent::EditStartup{t});
                                  })));
  }
  // The move entries are gathered apart so that the separator is added only when there is at least
  // one. With home_->alone set and a single tab in the model there is no new-window entry; a
  // second tab brings it back. Without home_, no window is left out of the list below.
  std::vector<MenuEntry> moves;
  if (c && !(home_ && home_->alone && model_.tabs.size() == 1)) {
    moves.push_back(
        MenuEntry::item(tx(Key::menu_move_to_window), "layout", wrap([t](WorkspaceView& v) {
                          v.emit_event(WorkspaceEvent::MoveToNewWindow{t, std::nullopt});
                        })));
  }
  for (const auto& w : env_.window_titles()) {
    if (home_ && w.id == home_->window) continue;
    auto id = w.id;
    moves.push_back(MenuEntry::item(i18n::tf(Key::menu_move_to, {{"name", w.title}}), "layout",
                                    wrap([id, t](WorkspaceView& v) {
                                      v.emit_event(WorkspaceEvent::MoveToWindow{id, t});
                                    })));
  }
  if (!moves.empty()) {
    out.push_back(separator());
    for (auto& e : moves) out.push_back(std::move(e));
  }
  // Ids from TEMP_ID_BASE up, the base itself included, get the save entry; a machine without an
  // id does not.
  if (m && m->id && *m->id >= model::TEMP_ID_BASE) {
    auto id = *m->id;
    out.push_back(separator());
    out.push_back(MenuEntry::item(
        tx(Key::menu_save_connection), "server",
        wrap([id](WorkspaceView& v) { v.emit_event(WorkspaceEvent::SaveAsConnection{id}); })));
  }
  out.push_back(separator());
  out.push_back(MenuEntry::item(tx(Key::menu_close_tab), "x",
                                wrap([t](WorkspaceView& v) { v.request_close_tab(t); })));
  return out;
}

// The tab at the place settles which machine leads the lists: the active tab of its pane, the tab
// to be replaced, or for other places the active tab. A place that names a pane not on the visible
// page leaves ref empty, without falling back to the active tab, and the machines then keep the
// model's order.
std::vector<MenuEntry> WorkspaceView::new_tab_menu(NewTabKind kind, const Place& place) {
  std::vector<MenuEntry> out;
  std::optional<TabId> ref;
  if (auto pane_id = place.pane_id()) {
    const auto* pane = model_.visible().pane(*pane_id);
    if (pane && pane->active < pane->tabs.size()) ref = pane->tabs[pane->active];
  } else if (auto* in = std::get_if<Place::InPlaceOf>(&place.v)) {
    ref = in->tab;
  } else if (auto a = active_tab()) {
    ref = a->first;
  }
  const model::Machine* current = nullptr;
  std::optional<std::size_t> current_index;
  if (ref) {
    if (auto it = model_.tabs.find(*ref); it != model_.tabs.end()) {
      current = model_.machine_of(it->second);
      current_index = model_.valid_index(it->second);
    }
  }

  std::vector<model::Machine> offered;
  // Adds a machine at most once per id, and as its latest record. With id 7 at indexes 0 and 2,
  // the latest being 2, and the current tab on index 0, offer(*current) puts machines[2] first;
  // the loop below then meets id 7 twice and skips it both times. Machines without an id are left
  // out, as the events sent below name a machine by its id.
  auto offer = [&](const model::Machine& m) {
    if (!m.id) return;
    for (const auto& o : offered) {
      if (o.id == m.id) return;
    }
    auto latest = model_.latest_index(*m.id);
    offered.push_back(latest ? model_.machines[*latest] : m);
  };
  if (current) offer(*current);
  for (const auto& m : model_.machines) offer(m);

  if (kind != NewTabKind::Files) {
    auto profiles = env_.offered_profiles();
    auto def = env_.default_profile();
    // Brings the default profile to the front and leaves the others in their given order; without
    // a default nothing moves.
    std::stable_partition(profiles.begin(), profiles.end(),
                          [&](const Profile& p) { return def && p.id == def->id; });
    if (!profiles.empty()) out.push_back(title(tx(Key::menu_local)));
    for (const auto& p : profiles) {
      auto id = p.id;
      auto e = MenuEntry::item(p.name, p.icon.empty() ? "terminal" : p.icon,
                               wrap([id, place](WorkspaceView& v) {
                                 v.emit_event(WorkspaceEvent::OpenLocal{id, place});
                               }));
      out.push_back(def && p.id == def->id ? MenuEntry::hint(std::move(e), tx(Key::local_default))
                                           : std::move(e));
    }
  }
  std::vector<bool> sections;
  if (kind == NewTabKind::Terminal) sections = {false};
  if (kind == NewTabKind::Files) sections = {true};
  if (kind == NewTabKind::Any) sections = {false, true};
  for (bool files : sections) {
    // These pointers lead into offered, which no longer grows from here on, so they stay valid.
    std::vector<const model::Machine*> chosen;
    for (const auto& m : offered) {
      if (!files || m.proto == model::Proto::Ssh) chosen.push_back(&m);
    }
    if (chosen.empty()) continue;
    out.push_back(title(tx(files ? Key::menu_new_files : Key::menu_new_terminal)));
    for (const auto* m : chosen) {
      auto id = *m->id;
      ui::MenuItem item;
      item.label = m->name;
      // User ann on host db1 shows as ann@db1; a serial machine or an empty user shows the host
      // alone.
      item.hint =
          !m->user.empty() && m->proto != model::Proto::Serial ? m->user + "@" + m->host : m->host;
      item.mark = static_cast<std::uint8_t>(m->color);
      // Captures the id by value: m points into a local vector that is gone by the time the entry
      // is chosen.
      item.action = wrap([id, place, files](WorkspaceView& v) {
        if (files) {
          v.emit_event(WorkspaceEvent::OpenFiles{std::nullopt, place, id});
        } else {
          v.emit_event(WorkspaceEvent::Connect{place, id});
        }
      });
      out.push_back(MenuEntry{std::move(item)});
    }
  }
  if (kind == NewTabKind::Any) {
    auto tools = tool_entries(place, current, current_index);
    if (!tools.empty()) out.push_back(separator());
    for (auto& e : tools) out.push_back(std::move(e));
  }
  out.push_back(separator());
  bool files = kind == NewTabKind::Files;
  out.push_back(MenuEntry::item(tx(Key::menu_other_connection), "server",
                                wrap([place, files](WorkspaceView& v) {
                                  v.emit_event(WorkspaceEvent::PickConnection{place, files});
                                })));
  return out;
}

// Lists the left rail's tools, then the right rail's. A built-in tool with an id not handled here
// is passed over, and so are tunnels and info unless there is a panel-capable machine with a valid
// index.
std::vector<MenuEntry> WorkspaceView::tool_entries(const Place& place,
                                                   const model::Machine* machine,
                                                   std::optional<std::size_t> index) {
  std::vector<MenuEntry> out;
  // Lets through just the names listed in rail::TOOL_ICONS; another name gives an entry with no
  // icon.
  auto icon_of = [](const std::string& name) -> std::optional<std::string> {
    for (auto n : rail::TOOL_ICONS) {
      if (n == name) return name;
    }
    return std::nullopt;
  };
  auto walk = [&](const std::vector<rail::Item>& items) {
    for (const auto& item : items) {
      if (auto* b = std::get_if<rail::Entry::Builtin>(&item.entry.v)) {
        std::string_view id = b->tool->id;
        if (id == "web") {
          out.push_back(MenuEntry::item(tx(Key::rail_web), "globe", wrap([place](WorkspaceView& v) {
                                          v.open_web(std::nullopt, place);
                                        })));
        } else if (id == "snippets") {
          out.push_back(
              MenuEntry::item(tx(Key::rail_snippets), "bolt",
                              wrap([place](WorkspaceView& v) { v.new_snippets(place); })));
        } else if ((id == "tunnels" || id == "info") && machine && machine->panel_capable() &&
                   index) {
          auto kind = id == "info" ? TabKind::Info : TabKind::Tunnels;
          auto i = *index;
          out.push_back(MenuEntry::item(
              tx(id == "info" ? Key::rail_info : Key::rail_tunnels),
              id == "info" ? "activity" : "tunnel",
              wrap([kind, i, place](WorkspaceView& v) { v.open_machine_panel(kind, i, place); })));
        }
      } else if (auto* w = std::get_if<rail::Entry::Web>(&item.entry.v)) {
        auto url = w->url;
        out.push_back(
            MenuEntry::item(w->label.empty() ? w->url : w->label, icon_of(w->icon),
                            wrap([url, place](WorkspaceView& v) { v.open_web(url, place); })));
      } else if (auto* x = std::get_if<rail::Entry::Extension>(&item.entry.v)) {
        auto ext = x->extension;
        if (x->has_page) {
          out.push_back(MenuEntry::item(
              x->label, icon_of(x->icon),
              wrap([ext, place](WorkspaceView& v) { v.open_extension(ext, place); })));
        }
        // An extension with both a page and a script gets two entries. The second then has the run
        // wording to tell it from the first; with a script alone the plain label is enough.
        if (x->has_script) {
          std::string label =
              x->has_page ? i18n::tf(Key::ext_run_item, {{"name", x->label}}) : x->label;
          out.push_back(MenuEntry::item(label, icon_of(x->icon), wrap([ext](WorkspaceView& v) {
                                          v.emit_event(WorkspaceEvent::RunScript{ext, "menu"});
                                        })));
        }
      }
    }
  };
  walk(look_.rails.left);
  walk(look_.rails.right);
  return out;
}

}  // namespace tarnwick::workspace
