// Tabs that lose one connection together reconnect behind one leader: one login, one set of
// questions and one pooled connection serve them all.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

bool holds(const Shell& shell, connect::WorkspaceId ws, layout::TabId tab) {
  auto* view = shell.workspace_by_id(ws);
  return view && view->content(tab);
}

void release(Shell& shell, const connect::Reconnecting& entry) {
  for (const auto& w : entry.waiting) {
    if (auto* view = shell.workspace_by_id(w.workspace)) {
      if (const auto* content = view->content(w.tab)) content->retry_failed();
    }
  }
}

}  // namespace

void Shell::reconnect_tab(connect::WorkspaceId ws, layout::TabId tab, std::uint64_t id, bool join,
                          WindowId win) {
  auto& table = connect_tables_.reconnecting;
  std::vector<connect::TabRef> waiting;
  if (auto it = table.find(id); it != table.end()) {
    auto& entry = it->second;
    const bool leader_here = holds(*this, entry.workspace, entry.tab);
    const bool same = entry.workspace == ws && entry.tab == tab;
    if (leader_here && join && !same) {
      const connect::TabRef me{ws, tab};
      if (std::find(entry.waiting.begin(), entry.waiting.end(), me) == entry.waiting.end()) {
        entry.waiting.push_back(me);
      }
      return;
    }
    waiting = std::move(entry.waiting);
  }
  const config::Connection* found = store().get(id);
  if (!found) {
    log::debug("connect: reconnect of {}: no such connection", id);
    if (auto* view = workspace_by_id(ws)) {
      if (const auto* content = view->content(tab))
        content->reconnect_failed(std::string(i18n::t(i18n::Key::session_reconnect_gone)));
    }
    return;
  }
  config::Connection connection = *found;
  // A queued tab that takes the lead no longer waits for itself: it would be told its own
  // attempt failed, or be restarted right after it connected.
  std::erase(waiting, connect::TabRef{ws, tab});
  table[id] = connect::Reconnecting{std::move(waiting), ws, tab};
  connect::Dest dest;
  dest.v = connect::Dest::Reconnect{ws, tab};
  begin_connect(std::move(connection), std::move(dest), win);
}

void Shell::reconnect_ended(connect::WorkspaceId workspace, layout::TabId tab, std::string why) {
  services().seam_reconnect_ended(*this, workspace, tab);
  if (auto* view = workspace_by_id(workspace)) {
    if (const auto* content = view->content(tab)) {
      if (why.empty()) why = i18n::t(i18n::Key::session_reconnect_failed);
      content->reconnect_failed(why);
    }
  }
  auto& table = connect_tables_.reconnecting;
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->second.workspace != workspace || it->second.tab != tab) continue;
    auto entry = std::move(it->second);
    table.erase(it);
    release(*this, entry);
    return;
  }
}

void Shell::login_dropped(connect::Pending pending) {
  services().seam_login_dropped(*this, pending);
  const auto* r = pending.reconnect_of();
  if (!r) return;
  const auto ws = r->workspace;
  const auto tab = r->tab;
  reconnect_ended(ws, tab);
  if (auto* view = workspace_by_id(ws)) {
    if (const auto* content = view->content(tab)) content->cancel_retry();
  }
}

void Shell::release_orphaned() {
  auto& table = connect_tables_.reconnecting;
  std::vector<connect::Reconnecting> gone;
  for (auto it = table.begin(); it != table.end();) {
    if (holds(*this, it->second.workspace, it->second.tab)) {
      ++it;
      continue;
    }
    gone.push_back(std::move(it->second));
    it = table.erase(it);
  }
  for (const auto& entry : gone) release(*this, entry);
}

void Shell::reconnect_after_new_host_key(std::uint64_t id, connect::WorkspaceId ws,
                                         layout::TabId tab, WindowId win) {
  std::optional<model::Machine> machine;
  if (auto* view = workspace_by_id(ws)) {
    const auto& m = view->model();
    if (auto t = m.tabs.find(tab); t != m.tabs.end()) {
      if (const auto* found = m.machine_of(t->second)) machine = *found;
    }
  }
  reconnect_tab(ws, tab, id, false, win);
  if (!machine) return;
  const auto* saved = store().connections().get(id);
  if (!saved) return;
  const auto now = machine_for(store().connections().effective(*saved));
  if (!model::Machine::same_place(now, *machine)) return;
  // Collected first: a reconnect may change the windows' records.
  std::vector<std::pair<WindowId, connect::TabRef>> others;
  for (const auto& w : windows()) {
    for (const auto& open : w.workspaces) {
      if (!open.view) continue;
      for (const auto blocked : open.view->tabs_blocked_by_host_key(*machine)) {
        if (open.view->id() == ws && blocked == tab) continue;
        others.push_back({w.id, {open.view->id(), blocked}});
      }
    }
  }
  for (const auto& [w, ref] : others) reconnect_tab(ref.workspace, ref.tab, id, true, w);
}

}  // namespace tarnwick::app
