// Tabs that lose one connection together reconnect behind one leader: one login, one set of
// questions and one pooled connection serve them all.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

// The tabs waiting behind a leader whose attempt ended: each goes on with its own schedule and
// takes the leader's reason as its own, the state of the connection they share.
void release(Shell& shell, const connect::Reconnecting& entry) {
  std::optional<ssh::CloseReason> why;
  if (auto* view = shell.workspace_by_id(entry.workspace)) {
    if (const auto* leader = view->content(entry.tab)) {
      const auto state = leader->session_state();
      if (const auto* reason = state ? content::ended(*state) : nullptr) why = *reason;
    }
  }
  for (const auto& w : entry.waiting) {
    if (auto* view = shell.workspace_by_id(w.workspace)) {
      if (const auto* content = view->content(w.tab)) content->retry_failed(why ? &*why : nullptr);
    }
  }
}

// A typed jump host has no saved connection: it is known by its address, "user@host:port".
bool typed_hop_at(const std::string& name, const std::string& host, std::uint16_t port) {
  const auto shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  const auto tail = "@" + shown + ":" + std::to_string(port);
  return name.size() >= tail.size() &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// `keyed` names a server by its address and the way it is reached: one address may be three
// servers behind three jump hosts. A tab through a jump host is stopped by that host's key as
// surely as the host's own tab, and the one answer unblocks both.
bool Shell::stopped_by_key_of(const model::Machine& machine, const ssh::CloseReason& reason,
                              const model::Machine& keyed) const {
  auto same = [&](const model::Machine& m) {
    return m.host == keyed.host && m.port == keyed.port && m.way == keyed.way;
  };
  if (reason.is<ssh::close::HostKeyChanged>()) return same(machine);
  const auto* hop = reason.get<ssh::close::Hop>();
  if (!hop || !hop->reason->is<ssh::close::HostKeyChanged>()) return false;
  if (!hop->id) return keyed.way.empty() && typed_hop_at(hop->name, keyed.host, keyed.port);
  const auto* saved = store().connections().get(*hop->id);
  return saved && same(machine_for(store().connections().effective(*saved)));
}

void Shell::reconnect_tab(connect::WorkspaceId ws, layout::TabId tab, std::uint64_t id, bool join,
                          WindowId win) {
  auto& table = connect_tables_.reconnecting;
  std::vector<connect::TabRef> waiting;
  if (auto it = table.find(id); it != table.end()) {
    auto& entry = it->second;
    const bool leader_here = tab_open(entry.workspace, entry.tab);
    const bool same = entry.workspace == ws && entry.tab == tab;
    if (leader_here && join && !same) {
      const connect::TabRef me{ws, tab};
      if (std::find(entry.waiting.begin(), entry.waiting.end(), me) == entry.waiting.end()) {
        entry.waiting.push_back(me);
      }
      follow_leaders_questions(entry.workspace, entry.tab, me);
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

void Shell::follow_leaders_questions(connect::WorkspaceId workspace, layout::TabId tab,
                                     connect::TabRef follower) {
  // A question the leader's login waits on holds the follower back as well: it is marked with
  // it and may answer it, rather than wait unmarked for a tab the user may never look at.
  std::vector<std::uint64_t> numbers;
  for (const auto& w : waiting_questions_)
    if (w.question.workspace == workspace && w.question.tab == tab) numbers.push_back(w.number);
  for (const auto number : numbers) also_ask_for(number, follower.workspace, follower.tab);
  for (const auto& shown : shown_questions_)
    if (shown.question.workspace == workspace && shown.question.tab == tab)
      also_shown_for(shown.view, follower.workspace, follower.tab);
}

void Shell::with_reconnect_followers(connect::TabQuestion& question) const {
  for (const auto& [id, entry] : connect_tables_.reconnecting) {
    if (entry.workspace != question.workspace || entry.tab != question.tab) continue;
    for (const auto& w : entry.waiting) {
      const bool listed = std::any_of(question.also.begin(), question.also.end(),
                                      [&](const connect::TabQuestion::Also& a) {
                                        return a.workspace == w.workspace && a.tab == w.tab;
                                      });
      if (!listed) question.also.push_back({w.workspace, w.tab});
    }
  }
}

void Shell::follow_reconnect(connect::Pending& pending, connect::WorkspaceId workspace,
                             layout::TabId tab) {
  auto* r = pending.reconnect_of();
  if (!r || (r->workspace == workspace && r->tab == tab)) return;
  // The tab leads this reconnect: the record of the tabs waiting behind it names it too.
  for (auto& [id, entry] : connect_tables_.reconnecting) {
    if (entry.workspace == r->workspace && entry.tab == r->tab) {
      entry.workspace = workspace;
      entry.tab = tab;
    }
  }
  r->workspace = workspace;
  r->tab = tab;
}

void Shell::rejoin_waiting(const config::Connection& c, std::vector<connect::TabRef> waiting,
                           WindowId win) {
  while (!waiting.empty()) {
    const auto next = waiting.front();
    waiting.erase(waiting.begin());
    auto* view = workspace_by_id(next.workspace);
    const auto* content = view ? view->content(next.tab) : nullptr;
    if (!content) continue;
    // A terminal's shell opens before the next session starts: one session at a time, each
    // has the server's login banner ("Last login …") told in its own shell.
    const bool terminal = view->content_of<content::tab::TerminalTab>(next.tab) != nullptr;
    // A terminal that came back by itself meanwhile keeps its session, and starts none that
    // the next one would wait for.
    const auto state = content->session_state();
    if (terminal && state && content::is_live(*state)) continue;
    if (terminal && !waiting.empty())
      connect_tables_.reconnecting[c.id] =
          connect::Reconnecting{std::move(waiting), next.workspace, next.tab};
    connect::Dest dest;
    dest.v = connect::Dest::Reconnect{next.workspace, next.tab};
    begin_connect(c, std::move(dest), win);
    if (terminal) return;
  }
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
    if (tab_open(it->second.workspace, it->second.tab)) {
      ++it;
      continue;
    }
    gone.push_back(std::move(it->second));
    it = table.erase(it);
  }
  for (const auto& entry : gone) release(*this, entry);
}

void Shell::hurry_waiting(connect::WorkspaceId ws, layout::TabId tab) {
  auto* view = workspace_by_id(ws);
  if (!view) return;
  const auto t = view->model().tabs.find(tab);
  const auto* found = t == view->model().tabs.end() ? nullptr : view->model().machine_of(t->second);
  if (!found) return;
  // Copied: a tab that tries now may change the records it came from.
  const model::Machine machine = *found;
  // A tab that lost its way at this machine as a jump host waits on it too.
  auto through_it = [&](const content::ContentView& c) {
    const auto state = c.session_state();
    const auto* reason = state ? content::ended(*state) : nullptr;
    const auto* hop = reason ? reason->get<ssh::close::Hop>() : nullptr;
    return hop && hop->id && hop->id == machine.id;
  };
  std::vector<connect::TabRef> waiting;
  for (auto* other : all_workspaces()) {
    for (const auto& [id, entry] : other->model().tabs) {
      if (other->id() == ws && id == tab) continue;
      const auto* m = other->model().machine_of(entry);
      const auto* c = other->content(id);
      if ((m && model::Machine::same_place(*m, machine)) || (c && through_it(*c)))
        waiting.push_back({other->id(), id});
    }
  }
  // The server is back: a tab left on its own delay would come back long after the others.
  for (const auto& w : waiting) {
    if (auto* other = workspace_by_id(w.workspace)) {
      if (const auto* content = other->content(w.tab)) content->retry_now();
    }
  }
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
  struct Stopped {
    WindowId window;
    connect::TabRef tab;
    std::uint64_t id;
  };
  std::vector<Stopped> others;
  for (const auto& w : windows()) {
    for (const auto& open : w.workspaces) {
      if (!open.view) continue;
      const auto& m = open.view->model();
      for (const auto& [t, entry] : m.tabs) {
        if (open.view->id() == ws && t == tab) continue;
        const auto* c = open.view->content(t);
        const auto* tab_machine = m.machine_of(entry);
        if (!c || !tab_machine || !tab_machine->id) continue;
        const auto state = c->session_state();
        const auto* reason = state ? content::ended(*state) : nullptr;
        if (reason && stopped_by_key_of(*tab_machine, *reason, *machine))
          others.push_back({w.id, {open.view->id(), t}, *tab_machine->id});
      }
    }
  }
  // Each tab rejoins over its own connection; those of one connection follow one leader.
  for (const auto& o : others) reconnect_tab(o.tab.workspace, o.tab.tab, o.id, true, o.window);
}

}  // namespace tarnwick::app
