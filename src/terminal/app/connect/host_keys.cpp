// The two questions of a login about the server's host key: a server met for the first time,
// and a server whose key differs from the recorded one. Neither is ever answered by a stray
// Enter: trusting or replacing a key takes a deliberate click.

#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/flows/remote_copy.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/model/record_error_text.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace frame = dialogs::dialog;

std::string text(Key k) { return std::string(i18n::t(k)); }

QWidget* column(const std::vector<QWidget*>& parts) {
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (auto* p : parts) layout->addWidget(p);
  return w;
}

QWidget* hint(const std::string& line, const ui::UiPalette& palette) {
  auto* t = ui::controls::small(line, palette.text_muted);
  t->set_wrap_width(460);
  return t;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.lexically_normal() == b.lexically_normal();
}

std::string host_port(const std::string& host, std::uint16_t port) {
  return host + ":" + std::to_string(port);
}

// How the questions name the server: several servers often share one address, so the port
// is always said.
std::string shown_server(const std::string& host, std::uint16_t port) {
  if (host.find(':') != std::string::npos) return "[" + host + "]:" + std::to_string(port);
  return host_port(host, port);
}

using Questions = std::multimap<std::string, connect::HostQuestion>;

// The question still stands: it waits for its tab, or its dialog is on its window's stack.
bool still_open(Shell& shell, const connect::HostQuestion& q) {
  if (shell.question_waits(q.waiting)) return true;
  if (auto* stack = shell.find_stack(q.window)) {
    for (const auto& d : stack->of<dialogs::Confirm>())
      if (d->id() == q.dialog) return true;
  }
  return false;
}

// The question filed for a host, of its kind, about one key.
Questions::iterator filed(Questions& table, const std::string& at, bool changed,
                          const std::string& key) {
  auto [it, end] = table.equal_range(at);
  for (; it != end; ++it)
    if (it->second.changed == changed && it->second.key == key) return it;
  return table.end();
}

// The question open for a host about the key a login met, while it waits for its tab or its
// dialog still stands. A question about another key is no answer for this one. One whose
// window or dialog went without an answer is forgotten, and its followers with it: their
// logins see a "no".
connect::HostQuestion* open_question(Shell& shell, const std::string& at, bool changed,
                                     const std::string& key) {
  auto& table = shell.connect_tables().host_questions;
  auto [it, end] = table.equal_range(at);
  connect::HostQuestion* found = nullptr;
  while (it != end) {
    if (!still_open(shell, it->second)) {
      it = table.erase(it);
      continue;
    }
    if (it->second.changed == changed && it->second.key == key) found = &it->second;
    ++it;
  }
  return found;
}

// Files the question just pushed on the window's stack under its host and key.
void record_question(Shell& shell, const std::string& at, WindowId win, bool changed,
                     const std::string& key) {
  auto* stack = shell.find_stack(win);
  auto top = stack ? stack->top() : nullptr;
  auto question = top ? dialogs::as<dialogs::Confirm>(*top) : nullptr;
  if (!question) return;
  // The followers gathered while it waited for its tab stay with it.
  auto& table = shell.connect_tables().host_questions;
  auto it = filed(table, at, changed, key);
  if (it == table.end()) {
    connect::HostQuestion fresh;
    fresh.changed = changed;
    fresh.key = key;
    it = table.emplace(at, std::move(fresh));
  }
  it->second.window = win;
  it->second.dialog = question->id();
  it->second.waiting = 0;
}

// The entry of a question that waited for its tab as `number`, if it still waits.
Questions::iterator waiting_as(Questions& table, const std::string& at, bool changed,
                               const std::string& key, std::uint64_t number) {
  auto it = filed(table, at, changed, key);
  return it != table.end() && it->second.waiting == number ? it : table.end();
}

// The answer to a question while it waits, once it is known by other means (and given to the
// asking login); none while only the user can give it.
using Settle = std::function<std::optional<bool>(Shell&)>;

// Asks the question again for the logins that followed it, now that the one it waited for
// went unanswered: their users have not answered it either.
using PassOn = std::function<void(Shell&, connect::HostQuestion followed)>;

// Files the question under its host and key before it is asked, so that the logins meeting the
// same key while it waits for its tab follow it, and asks it through its tab.
void file_and_ask(Shell& shell, const std::string& at, bool changed, const std::string& key,
                  connect::TabQuestion q, WindowId win, PassOn pass_on, Settle settle = {}) {
  auto& table = shell.connect_tables().host_questions;
  if (auto old = filed(table, at, changed, key); old != table.end()) table.erase(old);
  connect::HostQuestion fresh;
  fresh.changed = changed;
  fresh.key = key;
  table.emplace(at, std::move(fresh));
  auto number = std::make_shared<std::uint64_t>(0);
  // Left unanswered (its tab, its login or the window it was on went): a follower's tab takes
  // it over.
  q.dropped = [at, changed, key, pass_on = std::move(pass_on)](Shell& s) {
    auto& open = s.connect_tables().host_questions;
    auto it = filed(open, at, changed, key);
    if (it == open.end() || still_open(s, it->second)) return;
    auto followed = std::move(it->second);
    open.erase(it);
    pass_on(s, std::move(followed));
  };
  // Answered meanwhile without the user: the followers, who met the same key, get the same
  // answer.
  if (settle) {
    q.settled = [settle = std::move(settle), at, changed, key, number](Shell& s) {
      const auto yes = settle(s);
      if (!yes) return false;
      auto& open = s.connect_tables().host_questions;
      if (auto it = waiting_as(open, at, changed, key, *number); it != open.end()) {
        const auto followers = std::move(it->second.trusting);
        open.erase(it);
        for (const auto& other : followers) other.reply.answer(*yes);
      }
      return true;
    };
  }
  *number = shell.ask_in_tab(std::move(q), win);
  if (*number == 0) return;
  if (auto it = filed(table, at, changed, key); it != table.end()) it->second.waiting = *number;
}

// The question's entry, taken out of the table once it is answered.
std::optional<connect::HostQuestion> answered(Shell& shell, const std::string& at,
                                              std::uint64_t dialog) {
  auto& table = shell.connect_tables().host_questions;
  auto [it, end] = table.equal_range(at);
  for (; it != end; ++it) {
    if (it->second.dialog != dialog) continue;
    auto q = std::move(it->second);
    table.erase(it);
    return q;
  }
  return std::nullopt;
}

// The changed key is on record already (an answer to another question put it there): the
// record the question would show as "previous" is the new key itself.
bool already_recorded(const ssh::KnownHosts& kh,
                      const workspace::WorkspaceEvent::HostKeyChanged& e) {
  return ssh::check_host(kh, e.host, e.port, e.key).kind == ssh::HostCheck::Kind::Known;
}

// The key a login met is on record now: another login's answer put it there after this one
// looked. Each login checks its key against the record again before it goes on.
bool on_record(const Shell& shell, const workspace::WorkspaceEvent::TrustHost& e) {
  return ssh::check_host(shell.known_hosts(), e.host, e.port, e.key).kind ==
         ssh::HostCheck::Kind::Known;
}

// Another key is on record now for the host, or this one is revoked: the question a login asks
// about a key seen for the first time no longer fits it.
bool another_on_record(const Shell& shell, const workspace::WorkspaceEvent::TrustHost& e) {
  const auto now = ssh::check_host(shell.known_hosts(), e.host, e.port, e.key).kind;
  return now == ssh::HostCheck::Kind::Changed || now == ssh::HostCheck::Kind::Revoked;
}

// The changed key that ended a session: its server's, or a jump host's on the way.
const ssh::close::HostKeyChanged* changed_key(const ssh::CloseReason& reason) {
  if (const auto* own = reason.get<ssh::close::HostKeyChanged>()) return own;
  const auto* hop = reason.get<ssh::close::Hop>();
  return hop ? hop->reason->get<ssh::close::HostKeyChanged>() : nullptr;
}

}  // namespace

std::optional<std::string> Shell::key_question_elsewhere(const connect::TabRef& tab,
                                                         const model::Machine& machine,
                                                         const ssh::CloseReason& reason) {
  const auto* changed = changed_key(reason);
  if (!changed) return std::nullopt;
  for (const auto& [at, q] : connect_tables_.host_questions) {
    if (!q.changed || q.key != changed->received.fingerprint || !still_open(*this, q)) continue;
    // The tab it waits for, or the tab it is on screen for.
    std::optional<connect::TabRef> holder;
    for (const auto& w : waiting_questions_)
      if (q.waiting != 0 && w.number == q.waiting)
        holder = connect::TabRef{w.question.workspace, w.question.tab};
    for (const auto& shown : shown_questions_)
      if (q.dialog != 0 && shown.view == q.dialog)
        holder = connect::TabRef{shown.question.workspace, shown.question.tab};
    if (!holder || *holder == tab) continue;
    const auto* view = workspace_by_id(holder->workspace);
    const auto entry =
        view ? view->model().tabs.find(holder->tab) : decltype(view->model().tabs.end()){};
    if (!view || entry == view->model().tabs.end()) continue;
    const auto* keyed = view->model().machine_of(entry->second);
    if (!keyed || !stopped_by_key_of(machine, reason, *keyed)) continue;
    auto line = i18n::tf(Key::session_key_asked_elsewhere,
                         {{"tab", entry->second.title}, {"workspace", view->model().title}});
    if (const auto* hop = reason.get<ssh::close::Hop>())
      line = i18n::tf(Key::session_closed_hop, {{"name", hop->name}, {"reason", line}});
    return line;
  }
  return std::nullopt;
}

void Shell::no_longer_asked(connect::WorkspaceId workspace, layout::TabId tab) {
  const auto* holder = workspace_by_id(workspace);
  const auto entry =
      holder ? holder->model().tabs.find(tab) : decltype(holder->model().tabs.end()){};
  const auto* keyed = holder && entry != holder->model().tabs.end()
                          ? holder->model().machine_of(entry->second)
                          : nullptr;
  if (keyed) {
    each_ended_tab([&](const connect::TabRef&, const content::ContentView& c,
                       const model::Machine& machine, const ssh::CloseReason& why) {
      if (stopped_by_key_of(machine, why, *keyed)) c.behind_key_question({});
    });
  }
  mark_waiting_tabs();
}

std::optional<std::string> Shell::key_question_elsewhere(std::uint64_t content,
                                                         const ssh::CloseReason& reason) {
  for (auto* view : all_workspaces()) {
    for (const auto& [id, entry] : view->model().tabs) {
      const auto* c = view->content(id);
      if (!c || c->id() != content) continue;
      const auto* machine = view->model().machine_of(entry);
      if (!machine) return std::nullopt;
      return key_question_elsewhere(connect::TabRef{view->id(), id}, *machine, reason);
    }
  }
  return std::nullopt;
}

void Shell::ask_trust_host(const workspace::WorkspaceEvent::TrustHost& e, WindowId win) {
  const auto at = host_port(e.host, e.port);
  // Asked again, the question would be about a key already trusted, and would wait for a tab
  // the user has no reason to look at.
  if (on_record(*this, e)) {
    log::info("connect: {}: the host key was trusted meanwhile; this login goes on", at);
    e.reply.answer(true);
    return;
  }
  // Its login hears "no" and, finding another key on record, ends on a changed key: the user
  // is then asked about this key as one.
  if (another_on_record(*this, e)) {
    log::info("connect: {}: another host key was recorded meanwhile; this login stops", at);
    e.reply.answer(false);
    return;
  }
  if (auto* open = open_question(*this, at, false, e.key.fingerprint)) {
    log::info("connect: {}: the host-key question is open already; this login follows it", at);
    open->trusting.push_back({e.reply, {e.workspace, e.tab}, e.label});
    // While the question waits for its tab, it may come up in this one as well.
    if (open->waiting)
      also_ask_for(open->waiting, e.workspace, e.tab);
    else
      also_shown_for(open->dialog, e.workspace, e.tab);
    return;
  }
  connect::TabQuestion q;
  q.workspace = e.workspace;
  q.tab = e.tab;
  q.awaited = [reply = e.reply](const Shell&, const connect::TabQuestion&) {
    return reply.awaited();
  };
  q.ask = [e](Shell& s, WindowId w, const connect::TabQuestion&) { s.show_trust_host(e, w); };
  const Settle settle = [e, at](Shell& s) -> std::optional<bool> {
    if (on_record(s, e)) {
      log::info("connect: {}: the host key was trusted meanwhile; the waiting logins go on", at);
      e.reply.answer(true);
      return true;
    }
    // Another question's answer recorded another key: these logins end on a changed key, and
    // each tab is asked about this key as one.
    if (another_on_record(s, e)) {
      log::info("connect: {}: another host key was recorded meanwhile; the waiting logins stop",
                at);
      e.reply.answer(false);
      return false;
    }
    return std::nullopt;
  };
  // The first login still waiting asks it in its own tab, the others follow it again. Not the
  // asking login's reply: a question on screen keeps no slot that tells a login it is waited on.
  const PassOn pass_on = [host = e.host, port = e.port, key = e.key, at](
                             Shell& s, connect::HostQuestion followed) {
    for (auto& f : followed.trusting) {
      const auto home = s.window_of_workspace(f.tab.workspace);
      if (!home || !f.reply.awaited() || !s.tab_open(f.tab.workspace, f.tab.tab)) continue;
      log::info("connect: {}: the host-key question passes to tab {}", at, f.tab.tab.value);
      s.ask_trust_host(
          {std::move(f.label), host, port, key, std::move(f.reply), f.tab.tab, f.tab.workspace},
          *home);
    }
  };
  file_and_ask(*this, at, false, e.key.fingerprint, std::move(q), win, pass_on, settle);
}

void Shell::show_trust_host(const workspace::WorkspaceEvent::TrustHost& e, WindowId win) {
  const auto at = host_port(e.host, e.port);
  dialogs::Confirm c(text(Key::hostkey_first_title), 500);
  c.subtitle(i18n::tf(Key::hostkey_first_body, {{"host", shown_server(e.host, e.port)}}));
  c.accept("trust", text(Key::hostkey_trust), ui::Btn::Primary);
  c.no_enter();
  c.body([key = e.key, note = e.label](const ui::UiPalette& palette) -> QWidget* {
    return column({frame::fingerprint_box(text(Key::hostkey_server_key),
                                          note.empty() ? std::nullopt : std::optional(note),
                                          frame::key_type_label(key.algorithm), key.fingerprint,
                                          false, palette),
                   hint(text(Key::hostkey_first_note), palette)});
  });
  auto dialog = std::make_shared<std::uint64_t>(0);
  confirm(win, std::move(c),
          [reply = e.reply, at, dialog](Shell& s, const dialogs::ConfirmEvent& answer, WindowId) {
            if (std::holds_alternative<dialogs::confirm::Action>(answer)) return;
            const bool yes = std::holds_alternative<dialogs::confirm::Accept>(answer);
            reply.answer(yes);
            // The logins that met the same key meanwhile follow; the save checks the record
            // again as it writes.
            if (auto q = answered(s, at, *dialog)) {
              for (const auto& other : q->trusting) other.reply.answer(yes);
            }
          });
  record_question(*this, at, win, false, e.key.fingerprint);
  auto& table = connect_tables_.host_questions;
  if (auto it = filed(table, at, false, e.key.fingerprint); it != table.end())
    *dialog = it->second.dialog;
}

void Shell::show_host_key_changed(connect::WorkspaceId workspace,
                                  const workspace::WorkspaceEvent::HostKeyChanged& e,
                                  WindowId win) {
  const auto at = host_port(e.host, e.port);
  if (auto* open = open_question(*this, at, true, e.key.fingerprint)) {
    log::info("connect: {}: the changed-key question is open already; this tab follows it", at);
    if (e.id) open->stopped.push_back({win, {workspace, e.tab}, *e.id});
    if (open->waiting) also_ask_for(open->waiting, workspace, e.tab);
    return;
  }
  if (already_recorded(known_hosts(), e)) {
    // Answered before this tab's report came in: it goes on with the key now on record.
    log::info("connect: {}: the new host key is on record already; reconnecting", at);
    if (e.id) reconnect_tab(workspace, e.tab, *e.id, true, win);
    return;
  }
  connect::TabQuestion q;
  q.workspace = workspace;
  q.tab = e.tab;
  q.awaited = [](const Shell& s, const connect::TabQuestion& at) {
    return s.tab_open(at.workspace, at.tab);
  };
  q.ask = [e](Shell& s, WindowId w, const connect::TabQuestion& at) {
    auto moved = e;
    moved.tab = at.tab;
    s.ask_host_key_changed(at.workspace, moved, w);
  };
  // The tabs stopped by the same key still wait for an answer: the first of them asks it.
  const PassOn pass_on = [e, at](Shell& s, connect::HostQuestion followed) {
    for (const auto& t : followed.stopped) {
      if (!s.find(t.window) || !s.tab_open(t.tab.workspace, t.tab.tab)) continue;
      log::info("connect: {}: the changed-key question passes to tab {}", at, t.tab.tab.value);
      auto theirs = e;
      theirs.tab = t.tab.tab;
      theirs.id = t.id;
      s.show_host_key_changed(t.tab.workspace, theirs, t.window);
    }
  };
  file_and_ask(*this, at, true, e.key.fingerprint, std::move(q), win, pass_on);
}

void Shell::ask_host_key_changed(connect::WorkspaceId workspace,
                                 const workspace::WorkspaceEvent::HostKeyChanged& e, WindowId win) {
  const auto kh = known_hosts();
  const auto at = host_port(e.host, e.port);
  if (already_recorded(kh, e)) {
    // Answered elsewhere while this one waited for its tab: it and its followers go on.
    log::info("connect: {}: the new host key is on record already; reconnecting", at);
    std::vector<connect::HostQuestion::Stopped> followers;
    auto& table = connect_tables_.host_questions;
    if (auto it = filed(table, at, true, e.key.fingerprint);
        it != table.end() && it->second.dialog == 0) {
      followers = std::move(it->second.stopped);
      table.erase(it);
    }
    if (e.id) reconnect_tab(workspace, e.tab, *e.id, true, win);
    for (const auto& t : followers) {
      if (find(t.window)) reconnect_tab(t.tab.workspace, t.tab.tab, t.id, true, t.window);
    }
    return;
  }
  const bool ours = same_path(e.file, kh.own);
  const bool system = !ours && kh.user && same_path(e.file, *kh.user);
  const bool replaceable = ours || system;
  const auto recorded = ssh::recorded_key(e.file, e.line);
  const auto where = i18n::tf(Key::hostkey_file_line, {{"file", frame::tilde(e.file.string())},
                                                       {"line", std::to_string(e.line)}});
  const Key hint_key = ours     ? Key::hostkey_changed_hint_ours
                       : system ? Key::hostkey_changed_hint_system
                                : Key::hostkey_changed_hint;

  dialogs::Confirm c(text(Key::hostkey_changed_title), 540);
  c.subtitle(i18n::tf(Key::hostkey_changed_body, {{"host", shown_server(e.host, e.port)}}));
  c.danger();
  c.action("copy-fp", text(Key::hostkey_copy_new));
  const bool with_tab = e.id.has_value();
  if (replaceable) {
    c.checkbox(text(Key::hostkey_confirm_changed));
    c.require_check();
    c.no_enter();
    c.accept("replace", text(with_tab ? Key::hostkey_replace_reconnect : Key::hostkey_replace),
             ui::Btn::Danger);
  } else {
    c.no_cancel();
    c.accept("close", text(Key::hostkey_close), ui::Btn::Secondary);
  }
  c.body([recorded, received = e.key, where, hint_key](const ui::UiPalette& palette) -> QWidget* {
    const auto& before_type = recorded ? recorded->algorithm : received.algorithm;
    const std::string before_fp = recorded ? recorded->fingerprint : "\u2014";
    return column(
        {frame::fingerprint_box(text(Key::hostkey_previous), where,
                                frame::key_type_label(before_type), before_fp, false, palette),
         frame::fingerprint_box(text(Key::hostkey_received), std::nullopt,
                                frame::key_type_label(received.algorithm), received.fingerprint,
                                true, palette),
         hint(text(hint_key), palette)});
  });
  auto dialog = std::make_shared<std::uint64_t>(0);
  confirm(win, std::move(c),
          [e, workspace, replaceable, kh, at, dialog, recorded](
              Shell& s, const dialogs::ConfirmEvent& answer, WindowId w) {
            if (std::holds_alternative<dialogs::confirm::Action>(answer)) {
              remote_copy::write_clipboard(e.key.fingerprint, false);
              return;
            }
            // Declined, the tabs that waited stay stopped as this one does, and say so.
            auto q = answered(s, at, *dialog);
            if (!replaceable || !std::holds_alternative<dialogs::confirm::Accept>(answer)) {
              s.no_longer_asked(workspace, e.tab);
              return;
            }
            s.mark_waiting_tabs();
            // The answer replaces the record the question showed. Another question's answer
            // may have replaced it meanwhile, and the line then holds another key (or another
            // host's): the login meets the record as it is now and asks again.
            if (ssh::recorded_key(e.file, e.line) != recorded) {
              log::warn("host key of {}:{}: the file changed; asking again", e.host, e.port);
              if (e.id) s.reconnect_tab(workspace, e.tab, *e.id, false, w);
              return;
            }
            if (!s.replace_host_key(e, workspace, kh, w)) return;
            if (!q) return;
            for (const auto& t : q->stopped) {
              if (s.find(t.window))
                s.reconnect_tab(t.tab.workspace, t.tab.tab, t.id, true, t.window);
            }
          });
  record_question(*this, at, win, true, e.key.fingerprint);
  auto& table = connect_tables_.host_questions;
  if (auto it = filed(table, at, true, e.key.fingerprint); it != table.end())
    *dialog = it->second.dialog;
}

bool Shell::replace_host_key(const workspace::WorkspaceEvent::HostKeyChanged& e,
                             connect::WorkspaceId workspace, const ssh::KnownHosts& kh,
                             WindowId w) {
  auto done = ssh::known_hosts::replace_key(kh, e.file, e.line, e.host, e.port, e.key);
  using Kind = ssh::RecordError::Kind;
  if (done) {
    log::info("host key of {}:{} replaced after confirmation", e.host, e.port);
  } else if (done.error().kind == Kind::OldRecordKept) {
    log::warn("host key of {}:{} saved; old record kept: {}", e.host, e.port, done.error().cause);
    error(w, text(Key::hostkey_changed_title),
          i18n::tf(Key::hostkey_old_kept, {{"error", model::record_error_text(done.error())}}));
  } else if (done.error().kind == Kind::Stale && e.id) {
    log::warn("host key of {}:{}: the file changed; asking again", e.host, e.port);
    reconnect_tab(workspace, e.tab, *e.id, false, w);
    return false;
  } else {
    log::error("replacing the host key of {}:{}: {}", e.host, e.port, done.error().text());
    error(
        w, text(Key::hostkey_changed_title),
        i18n::tf(Key::hostkey_replace_failed, {{"error", model::record_error_text(done.error())}}));
    return false;
  }
  if (e.id) reconnect_after_new_host_key(*e.id, workspace, e.tab, w);
  return true;
}

}  // namespace tarnwick::app
