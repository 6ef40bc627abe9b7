// The requests and reports of a workspace that belong to connecting: opening a connection's
// tabs, a tab that connected or ended, a tab that asks to reconnect, and the host-key question.

#include <chrono>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/app/connect/questions.hpp"
#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/content/tab/session_logs.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using E = workspace::WorkspaceEvent;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

// The id may name a connection deleted since the event was raised; the request is then dropped
// silently.
void open_at(Shell& shell, std::uint64_t id, connect::Dest dest, WindowId win) {
  const auto* c = shell.store().get(id);
  if (!c) return;
  shell.begin_connect(*c, std::move(dest), win);
}

// The second refresh is needed because locking changes what the first one showed.
void refresh_and_lock(Shell& shell, session::Credentials* creds) {
  shell.services().refresh_vault_info(shell);
  if (creds && creds->lock_if_every_use(shell.settings().lock_after)) {
    shell.services().refresh_vault_info(shell);
  }
}

// The broker could not write a secret the user asked to remember (the vault was locked, lent
// or absent by the time the login went through): the user believes it kept, so say it was not.
void warn_unremembered(Shell& shell, const session::credentials::NotRemembered& lost,
                       WindowId win) {
  // The connection may be gone by now; its number then stands in for the name.
  const auto* c = shell.store().get(lost.connection);
  const std::string name = c ? c->name : std::to_string(lost.connection);
  log::warn("connect: the secret of {} ({}) was not remembered", lost.connection, name);
  toast::Notice notice{"lock", text(Key::vault_remember_failed_title),
                       i18n::tf(Key::vault_remember_failed, {{"name", name}})};
  notice.window = win;
  notice.warning = true;
  toast::show(std::move(notice));
}

// Settles the books of a login that worked, in an order that matters: first the broker and the
// tables keyed by attempt, then the vault lock, then the tab's log and triggers, and last the tabs
// that waited for this one. The attempt number ties the event to what begin_connect and the login
// questions stored.
void connected(Shell& shell, workspace::WorkspaceView& view, const E::Connected& e, WindowId win) {
  auto* creds = shell.services().credentials();
  auto& tables = shell.connect_tables();
  if (creds) {
    if (auto lost = creds->connected(e.attempt)) warn_unremembered(shell, *lost, win);
  }
  if (auto it = tables.jump_attempts.find(e.attempt); it != tables.jump_attempts.end()) {
    // Moved out and erased first, so the record is used once. Each jump host on the way logged in
    // under its own attempt number and is settled like the target itself.
    auto record = std::move(it->second);
    tables.jump_attempts.erase(it);
    for (const auto& hop : record.hops) {
      tables.late_logins.erase(hop.attempt);
      if (!creds) continue;
      if (auto lost = creds->connected(hop.attempt)) warn_unremembered(shell, *lost, win);
    }
  }
  tables.late_logins.erase(e.attempt);
  // What the user typed for this connect worked: the same questions get it again this run, and
  // the logins that wait on one of them meanwhile take it now.
  if (auto given = tables.given.find(e.attempt); given != tables.given.end()) {
    bool kept = false;
    for (auto& [name, answer] : given->second) {
      // Only answers the user typed are kept; the others go with the entry erased below.
      if (!creds || !answer.typed) continue;
      creds->keep_typed(answer.question, answer.login, std::move(answer.secret));
      kept = true;
    }
    tables.given.erase(given);
    if (kept) shell.questions_may_go();
  }
  // Comes after the connected() calls above, which may still write remembered secrets: a vault
  // locked earlier could not take them.
  refresh_and_lock(shell, creds);

  const auto* c = shell.store().get(e.id);
  if (c && c->log) {
    if (auto term = view.content_of<content::tab::TerminalTab>(e.tab)) {
      std::string name;
      // The name stays empty when the tab or its machine is not found in the model, and the log
      // starts regardless.
      if (auto t = view.model().tabs.find(e.tab); t != view.model().tabs.end()) {
        if (const auto* m = view.model().machine_of(t->second)) name = m->name;
      }
      // The failure may be reported after the shell or the window has gone, so the callback holds
      // a weak reference and looks the window up again.
      auto weak = shell.weak();
      // A reconnect behind other work logs too: its failure is told once its tab is shown.
      content::tab::start_log(
          term, name, shell.settings(), shell.data_dir(),
          [weak, win, workspace = view.id(), tab = e.tab](const std::filesystem::path& folder,
                                                          const std::string& error) {
            auto s = weak.lock();
            if (!s || !s->find(win)) return;
            s->error_in_tab(
                workspace, tab, text(Key::log_cannot_start_title),
                i18n::tf(Key::log_cannot_start, {{"folder", folder.string()}, {"error", error}}),
                win);
          });
    }
  }
  shell.services().connect_triggers(shell, view.id(), e.tab, e.attempt, win);

  // The leader is in: the tabs that waited for it come back over the same pooled connection.
  auto& table = tables.reconnecting;
  if (auto it = table.find(e.id); it != table.end()) {
    // Taken out of the table before the waiting tabs rejoin: they start connects of their own,
    // which may change the table and would leave the iterator dangling. If the connection has been
    // deleted, the list is dropped.
    auto entry = std::move(it->second);
    table.erase(it);
    if (c) shell.rejoin_waiting(*c, std::move(entry.waiting), win);
  }
  shell.hurry_waiting(view.id(), e.tab);

  // Ids from TEMP_ID_BASE up belong to temporary connections, which have no saved entry to stamp
  // with a time.
  if (e.id >= model::TEMP_ID_BASE) {
    quick::temp_connected(shell, e.id, shell.login_method(e.id));
  } else if (shell.store().connections().get(e.id)) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // A clock set before 1970 gives a negative count, which would wrap to a huge unsigned number;
    // 0 is stored instead.
    const std::uint64_t secs = now > 0 ? static_cast<std::uint64_t>(now) : 0;
    (void)shell.store().change([&](config::Connections& cat) {
      // Looked up again inside the change, since this is the catalogue that may be written to.
      if (auto* saved = cat.get(e.id)) saved->last_connected = secs;
    });
  }
}

// Clears what the attempt left in the tables, tells the broker how each login on the way ended,
// and tries again in the same tab when the broker returns an id for a rejected one. An end without
// a rejection makes no new attempt here.
void ended(Shell& shell, workspace::WorkspaceView& view, const E::SessionEnded& e, WindowId win) {
  shell.reconnect_ended(view.id(), e.tab);
  auto* creds = shell.services().credentials();
  auto& tables = shell.connect_tables();
  std::optional<connect::JumpAttempts> record;
  if (auto it = tables.jump_attempts.find(e.attempt); it != tables.jump_attempts.end()) {
    record = std::move(it->second);
    tables.jump_attempts.erase(it);
    // A late answer for a hop of an ended attempt has nothing left to serve.
    for (const auto& hop : record->hops) tables.late_logins.erase(hop.attempt);
  }
  tables.late_logins.erase(e.attempt);
  tables.given.erase(e.attempt);
  // Points into the event, and is null unless a jump host did the rejecting. A rejection by the
  // target itself is told apart by own_rejected.
  const session::Rejected::Hop* failed_hop =
      e.rejected ? std::get_if<session::Rejected::Hop>(&e.rejected->who) : nullptr;
  const bool own_rejected =
      e.rejected && std::holds_alternative<session::Rejected::Own>(e.rejected->who);
  bool hop_rejected = false;
  if (record && creds) {
    for (const auto& hop : record->hops) {
      // Only the hop that refused counts as rejected. With hops 7 and 9 and a refusal by 9,
      // attempt 7 ends with false and attempt 9 with true.
      const bool rejected = failed_hop && failed_hop->id == hop.hop;
      if (auto id = creds->ended(hop.attempt, rejected)) {
        // Remembered beyond this attempt, so that the next preparation of a route can see which
        // jump login was refused.
        tables.rejected_jumps.insert(*id);
        hop_rejected = true;
      }
    }
  }
  std::optional<std::uint64_t> own;
  // Called for a plain end too, with false, so the broker hears the end of each tracked attempt.
  if (creds) own = creds->ended(e.attempt, own_rejected);

  // Goes straight to begin_routed, past the pool check of begin_connect, with this tab as the
  // destination. The settings are read afresh from the catalogue; a connection deleted meanwhile
  // is not retried.
  auto again = [&](std::uint64_t id, bool note) {
    const auto* c = shell.store().connections().get(id);
    if (!c) return;
    connect::Pending pending;
    pending.connection = shell.store().connections().effective(*c);
    pending.dest.v = connect::Dest::Reconnect{view.id(), e.tab};
    if (note) {
      pending.note = std::make_shared<const std::string>(text(Key::vault_saved_rejected));
      pending.rejected = true;
    }
    shell.begin_routed(std::move(pending), win);
  };
  // At most one retry starts, as both would use the same tab. A refusal by the target carries the
  // note about the saved secret; one by a jump host restarts the target's connection, whose id the
  // record kept, without a note.
  if (own) {
    again(*own, true);
  } else if (hop_rejected && record) {
    again(record->connection, false);
  }
  if (creds && creds->lock_if_every_use(shell.settings().lock_after)) {
    shell.services().refresh_vault_info(shell);
  }
}

}  // namespace

// Returns false for an event that is not about connecting, so that the caller can offer it
// elsewhere; true means it was taken, even if it came to nothing.
bool Shell::connect_event(workspace::WorkspaceView& view, const workspace::WorkspaceEvent& event,
                          WindowId win) {
  using Dest = connect::Dest;
  if (auto* e = event.get<E::Connect>()) {
    open_at(*this, e->id, Dest{Dest::Terminal{e->place, view.id()}}, win);
  } else if (auto* e = event.get<E::OpenFiles>()) {
    open_at(*this, e->id, Dest{Dest::Files{e->folder, e->place, view.id()}}, win);
  } else if (auto* e = event.get<E::OpenTunnels>()) {
    open_at(*this, e->id, Dest{Dest::Tunnels{e->place, view.id()}}, win);
  } else if (auto* e = event.get<E::OpenInfo>()) {
    open_at(*this, e->id, Dest{Dest::Info{e->place, view.id()}}, win);
  } else if (auto* e = event.get<E::Connected>()) {
    connected(*this, view, *e, win);
    // Runs after the tables have been settled, as the marks are derived from them.
    mark_waiting_tabs();
  } else if (auto* e = event.get<E::SessionEnded>()) {
    ended(*this, view, *e, win);
    // Stopped by a changed key another tab asks about, it waits for that answer.
    mark_waiting_tabs();
  } else if (auto* e = event.get<E::Reconnect>()) {
    reconnect_tab(view.id(), e->tab, e->id, e->automatic, win);
  } else if (auto* e = event.get<E::QuickConnect>()) {
    // The destination is fixed now, while the view is at hand: the callback below captures it by
    // value and ignores the shell and window it is given.
    ConnectDest to{view.id(), e->place, e->kind == model::TabKind::Files};
    if (to.files) to.folder = e->extra;
    // A restored quick-connect tab stays one, though a saved connection has its address now.
    quick::connect_direct(
        *this, e->address, [to](Shell&, WindowId) { return to; }, win, quick::Typed::AsTyped);
  } else if (auto* e = event.get<E::TrustHost>()) {
    ask_trust_host(*e, win);
  } else if (auto* e = event.get<E::AskSecret>()) {
    ask_for_login(*e, win);
  } else if (auto* e = event.get<E::TrustProxyCert>()) {
    ask_trust_proxy(*this, *e, win);
  } else if (auto* e = event.get<E::AskAnswers>()) {
    ask_answers(*e, win);
  } else if (auto* e = event.get<E::HostKeyChanged>()) {
    show_host_key_changed(view.id(), *e, win);
  } else {
    return false;
  }
  return true;
}

// Answers only for an SSH connection with a pooled session to lease; nullopt otherwise. The lease
// is held just for this call, and the method is read from the shared connection.
std::optional<ssh::LoginMethod> Shell::login_method(std::uint64_t id) const {
  const auto* c = store().get(id);
  if (!c || !c->ssh()) return std::nullopt;
  const auto way = session::plan::way_of(store().connections(), *c);
  auto shared = connect_tables_.pool.lease(id, session::plan::target_of(*c), way.value_or(""));
  if (!shared) return std::nullopt;
  return shared->conn.method();
}

}  // namespace tarnwick::app
