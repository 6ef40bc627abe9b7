// Passwords a running login asks for: the automatic login of a saved connection is answered from
// the vault once, then by the user; everything else is asked.

#include <fmt/format.h>

#include <utility>

#include "base/log.hpp"
#include "config/quick_connect_address.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/server_password.hpp"
#include "session/remote/plan.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/steps.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace track = session::credentials::track;
using dialogs::SecretPrompt;
using Submit = dialogs::secret_prompt::Submit;

std::string text(Key k) { return std::string(i18n::t(k)); }

// Subscribes to the prompt, which closes on its first event; `answer` gets the submission, or
// none for a cancel.
void on_prompt(Shell& shell, const std::shared_ptr<SecretPrompt>& prompt, WindowId win,
               std::function<void(Shell&, std::optional<Submit>, WindowId)> answer) {
  shell.subscriptions().push_back(
      shell.sub_in(win, std::weak_ptr<SecretPrompt>(prompt), prompt->events(),
                   [answer = std::move(answer)](Shell& s, SecretPrompt& d,
                                                const dialogs::SecretEvent& e, WindowId w) {
                     if (!vaults::take_off(s, d, w)) return;
                     const auto* submit = std::get_if<Submit>(&e);
                     answer(s, submit ? std::optional<Submit>(*submit) : std::nullopt, w);
                   }));
  shell.push_view(win, dialogs::modal(prompt));
}

// The login that asks, named as it is: the session's own target may differ from its machine.
std::string asked_address(const workspace::WorkspaceEvent::AskSecret& request) {
  if (request.target.host.empty()) return request.machine.address();
  return request.target.display();
}
std::string asked_user(const workspace::WorkspaceEvent::AskSecret& request) {
  return request.target.host.empty() ? request.machine.user : request.target.user;
}

// What a typed secret answers: the same key or account, reached by the same road.
std::string typed_login(const workspace::WorkspaceEvent::AskSecret& request) {
  const std::string what = request.key ? "passphrase " + *request.key : std::string("password");
  return fmt::format("{} {} via {}", what, request.target.display(), request.way);
}

// The attempt number of the login that asks: a saved jump host's login has its own.
connect::Attempt own_attempt(Shell& shell, const workspace::WorkspaceEvent::AskSecret& request) {
  if (!request.hop || !request.hop->id) return request.attempt;
  const auto& jumps = shell.connect_tables().jump_attempts;
  if (auto it = jumps.find(request.attempt); it != jumps.end()) {
    for (const auto& hop : it->second.hops)
      if (hop.hop == *request.hop->id) return hop.attempt;
  }
  return request.attempt;
}

// The login a connect started without its secret, when this question is its.
connect::LateLogin* late_login_of(Shell& shell,
                                  const workspace::WorkspaceEvent::AskSecret& request) {
  auto& late = shell.connect_tables().late_logins;
  auto it = late.find(own_attempt(shell, request));
  if (it == late.end() || session::plan::target_of(it->second.connection) != request.target)
    return nullptr;
  return &it->second;
}

// The saved connection whose automatic login asks for its password here, if this is one. The
// saved password goes only to the server it was saved for: a session's login can ask on behalf
// of another host, port, user or route (a forwarded agent, a changed catalogue), and a
// temporary connection has nothing saved of its own.
const config::Connection* automatic_of(const Shell& shell,
                                       const workspace::WorkspaceEvent::AskSecret& request) {
  const auto& connections = shell.store().connections();
  const config::Connection* saved =
      request.machine.id && *request.machine.id < store::Store::kTempBase
          ? connections.get(*request.machine.id)
          : nullptr;
  const bool automatic = !request.key && saved && saved->ssh() &&
                         saved->ssh()->auth == config::AuthKind::Auto && !request.hop &&
                         session::credentials::answers_server_password(
                             connections, *saved, request.target, request.machine.way);
  return automatic ? saved : nullptr;
}

}  // namespace

void Shell::ask_when_shown(workspace::WorkspaceEvent::AskSecret request) {
  connect::TabQuestion q;
  q.workspace = request.workspace;
  q.tab = request.tab;
  // A login that went (its tab closed or reconnected) is not asked for any more.
  q.awaited = [reply = request.reply](const Shell&, const connect::TabQuestion&) {
    return reply.awaited();
  };
  q.ask = [request](Shell& s, WindowId win, const connect::TabQuestion& at) {
    auto moved = request;
    moved.workspace = at.workspace;
    moved.tab = at.tab;
    s.put_login_question(moved, win);
  };
  // Another login answered by the user for the same question got in meanwhile: this one takes
  // that answer at once, unless it is the very one this login was refused.
  q.settled = [request](Shell& s) {
    auto kept = s.kept_for(request);
    if (!kept) return false;
    log::info("connect: the login of tab {} takes the answer just given to the same question",
              request.tab.value);
    connect::note_given(s.connect_tables(), request.attempt, typed_login(request), request.question,
                        *kept, false);
    request.reply.answer(std::move(*kept));
    return true;
  };
  const auto tab = request.tab.value;
  const auto win = window_of_workspace(request.workspace);
  if (ask_in_tab(std::move(q), 0) == 0) return;
  // For whoever reads why no question came up: a shown tab's question waits for the dialog.
  if (win && has_modal(*win))
    log::info(
        "connect: the login of tab {} waits until its tab is shown with no dialog over its "
        "window to ask",
        tab);
  else
    log::info("connect: the login of tab {} waits until its tab is shown to ask", tab);
}

namespace vaults {

std::string login_subtitle(const std::string& name, const std::string& host,
                           const std::string& address) {
  // A quick connection is named by what was typed: its address already says all of it.
  if (auto typed = config::Address::parse(name); typed && typed->host == host) return address;
  return fmt::format("{} · {}", name, address);
}

std::string login_subtitle(const std::string& name, const model::Machine& machine) {
  return login_subtitle(name, machine.host, machine.address());
}

}  // namespace vaults

void vaults::AutoAsk::answer() {
  auto r = reply.take();
  if (r && secret) {
    r->send(std::move(*secret));
  } else if (r) {
    r->cancel();
  }
  secret.reset();
}

std::optional<base::SecretBytes> Shell::kept_for(
    const workspace::WorkspaceEvent::AskSecret& request) {
  const auto* broker = services().credentials();
  if (!broker) return std::nullopt;
  const std::string login = typed_login(request);
  auto kept = broker->typed(request.question, login);
  if (!kept || !request.retry) return kept;
  // Asked again: the answer it had was refused. One kept since (typed for the same question in
  // another tab) is tried; the refused one is not given twice.
  const auto* last =
      connect::last_given(connect_tables(), request.attempt, login, request.question);
  if (last && last->secret.view() == kept->view()) return std::nullopt;
  return kept;
}

bool Shell::known_answer(const workspace::WorkspaceEvent::AskSecret& request) {
  auto* broker = services().credentials();
  // A further question of a login (a one-time code, a second step) is the user's each time.
  if (!broker || !request.question.keeps()) return false;
  if (kept_for(request)) return true;
  if (request.retry) return false;
  auto kept = [&](const config::Connection& c) {
    return broker->saved(c) == session::credentials::SavedState::Ready &&
           broker->saved_secret(c).has_value();
  };
  if (const auto* late = late_login_of(*this, request))
    return !late->note && !late->rejected && kept(late->connection);
  if (const auto* saved = automatic_of(*this, request))
    return request.question.vault_answers() && kept(store().connections().effective(*saved));
  return false;
}

void Shell::ask_for_login(const workspace::WorkspaceEvent::AskSecret& request, WindowId win) {
  // Asked through its tab, at once when that is shown, so that it goes when the tab closes. An
  // answer the program has already needs nobody: it is given at once, wherever the tab is.
  if (request.workspace != 0 && !known_answer(request)) {
    if (request.reply.awaited()) ask_when_shown(request);
    return;
  }
  if (request.workspace != 0) win = window_of_workspace(request.workspace).value_or(win);
  put_login_question(request, win);
}

void Shell::put_login_question(const workspace::WorkspaceEvent::AskSecret& request, WindowId win) {
  if (!request.reply.awaited()) return;
  auto* broker = services().credentials();
  const std::string login = typed_login(request);
  const ssh::LoginQuestion& question = request.question;
  // Typed earlier in this run for the same question, and taken then: not asked again, unless
  // it is what the login just refused; that one goes, and the user is asked.
  if (auto again = kept_for(request)) {
    log::info("connect: answering {} with what was typed before", request.target.display());
    connect::note_given(connect_tables(), request.attempt, login, question, *again, false);
    request.reply.answer(std::move(*again));
    return;
  }
  if (broker && request.retry) broker->drop_typed(question, login);
  const auto own = own_attempt(*this, request);
  if (question.keeps()) {
    // A login started without its secret: the connect's own secret step settles it now.
    if (auto* late = late_login_of(*this, request)) {
      connect::Pending p;
      p.connection = late->connection;
      p.note = std::exchange(late->note, nullptr);
      p.rejected = late->rejected || request.retry;
      p.dest.v = connect::Dest::Answer{request.reply, own, request.attempt, login, question};
      if (request.retry) {
        ask_secret(std::move(p), false, text(Key::auth_retry_password), win);
      } else {
        secret_step(std::move(p), win);
      }
      return;
    }
    if (const auto* saved = automatic_of(*this, request)) {
      vaults::AutoAsk ask{store().connections().effective(*saved), request.machine, std::nullopt,
                          request.reply, request.attempt};
      ask.login = login;
      ask.question = question;
      auto_password(std::move(ask), request.retry, false, win);
      return;
    }
  }
  // A key's passphrase, a login the vault keeps nothing for, or a further step of a login: one
  // answer, nothing remembered. A further step says so, in the server's words: it is not the
  // password asked again.
  const bool further = question.kind == ssh::LoginQuestion::Kind::Further;
  std::optional<std::string> note;
  if (request.retry) note = text(further ? Key::answer_retry : Key::auth_retry_password);
  auto prompt = SecretPrompt::make(
      request.key.has_value(),
      request.hop ? fmt::format("{} · {}@{}:{}", request.hop->name, request.hop->user,
                                request.hop->host, request.hop->port)
      : request.target.host.empty()
          ? vaults::login_subtitle(request.machine.name, request.machine)
          : vaults::login_subtitle(request.machine.name, request.target.host,
                                   asked_address(request)),
      request.hop ? request.hop->user : asked_user(request), false, std::move(note));
  if (further) {
    prompt->further_step(question.prompt);
  } else {
    prompt->once();
  }
  on_prompt(*this, prompt, win,
            [reply = request.reply, login, question, connect = request.attempt](
                Shell& s, std::optional<Submit> submit, WindowId) {
              auto r = reply.take();
              if (!r) return;
              if (!submit) {
                r->cancel();
                return;
              }
              connect::note_given(s.connect_tables(), connect, login, question, submit->secret,
                                  true);
              r->send(std::move(submit->secret));
            });
}

void Shell::auto_password(vaults::AutoAsk ask, bool retry, bool skip_vault, WindowId win) {
  // The saved password was refused only when the server refused the login it answered and
  // asks its question again; a question that follows it is no verdict on it.
  const bool rejected = retry && answered_from_vault_.contains(ask.attempt);
  auto* broker = services().credentials();
  if (!rejected && !retry && !skip_vault && broker) {
    using session::credentials::SavedState;
    switch (broker->saved(ask.connection)) {
      case SavedState::Locked:
        open_master(vaults::master_for::Unlock{vaults::then::AutoPassword{std::move(ask)}}, win);
        return;
      case SavedState::Ready:
        if (auto secret = broker->saved_secret(ask.connection)) {
          answered_from_vault_.insert(ask.attempt);
          ask.secret = std::move(*secret);
          ask.answer();
          lock_if_every_use(win);
          return;
        }
        break;
      case SavedState::NotSaved: break;
    }
  }
  std::optional<std::string> note;
  if (rejected)
    note = text(Key::vault_saved_rejected);
  else if (retry)
    note = text(Key::auth_retry_password);
  auto prompt = SecretPrompt::make(false, vaults::login_subtitle(ask.connection.name, ask.machine),
                                   ask.connection.user, rejected, std::move(note));
  auto cell = std::make_shared<vaults::AutoAsk>(std::move(ask));
  on_prompt(
      *this, prompt, win, [cell, rejected](Shell& s, std::optional<Submit> submit, WindowId w) {
        vaults::AutoAsk a = std::move(*cell);
        if (!submit) {
          a.answer();
          return;
        }
        a.secret = std::move(submit->secret);
        if (submit->remember) {
          s.auto_remember(std::move(a), w);
          return;
        }
        // A password typed after the saved one was refused replaces it once it works.
        if (auto* b = s.services().credentials(); b && rejected)
          b->retrack(a.attempt, a.connection, track::Forget{});
        if (!a.login.empty() && a.secret)
          connect::note_given(s.connect_tables(), a.attempt, a.login, a.question, *a.secret, true);
        a.answer();
      });
}

void Shell::auto_remember(vaults::AutoAsk ask, WindowId win) {
  auto* broker = services().credentials();
  if (broker && !broker->lent()) {
    if (!broker->has_vault()) {
      open_setup(vaults::then::AutoRemember{std::move(ask)}, win);
      return;
    }
    if (!broker->unlocked()) {
      open_master(vaults::master_for::Unlock{vaults::then::AutoRemember{std::move(ask)}}, win);
      return;
    }
    if (ask.secret) broker->retrack(ask.attempt, ask.connection, track::Remember{*ask.secret});
  }
  ask.answer();
}

}  // namespace tarnwick::app
