// The login step of a connect: which secret it needs, where that comes from (the connection
// form, the vault, the user) and whether it is to be kept once the server accepts it.

#include <fmt/format.h>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/plan.hpp"
#include "ssh/keys.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/pool.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace track = session::credentials::track;

std::string text(Key k) { return std::string(i18n::t(k)); }

// True picks the passphrase wording in ask_secret. A telnet connection has no ssh() part, so it
// gives false and is asked for a password.
bool asks_passphrase(const config::Connection& c) {
  return c.ssh() && c.ssh()->auth == config::AuthKind::Key;
}

// An id, not proof that the credential still exists: ask_secret looks it up in the catalogue and
// leaves the name out when it is gone. A connection that is neither SSH nor telnet gives nullopt.
std::optional<std::uint64_t> credential_of(const config::Connection& c) {
  if (const auto* s = c.ssh()) return s->credential;
  if (const auto* t = c.telnet()) return t->credential;
  return std::nullopt;
}

// What the "Cannot read the private key" notice names: the stored key, else the file.
std::string key_label(const config::Connection& c, const config::Connections& catalogue) {
  const auto* s = c.ssh();
  if (!s) return {};
  // A stored key that is no longer in the catalogue falls through to the file path. With neither,
  // the label is empty and the notice starts with a blank line.
  if (s->key_id) {
    if (const auto* k = catalogue.key(*s->key_id)) return k->name;
  }
  if (s->key_path) return s->key_path->string();
  return {};
}

}  // namespace

// The paths that settle the secret before connecting end here. `kind` tells the broker what
// becomes of the secret. No secret means a login without one for a new connect, but a cancelled
// reply when the pending connect answers a running login.
void Shell::start_login(connect::Pending pending, session::credentials::Track kind,
                        std::optional<base::SecretBytes> secret, WindowId win) {
  if (pending.dest.get<connect::Dest::Answer>()) {
    answer_login(std::move(pending), std::move(kind), std::move(secret));
    return;
  }
  auto* broker = services().credentials();
  // Without a broker the shell numbers the attempt itself: a last_attempt of 4 makes this one 5.
  const connect::Attempt attempt =
      broker ? broker->track(pending.connection, std::move(kind)) : ++connect_tables_.last_attempt;
  // The key text is passed as a pointer into `pending`, so this has to run before `pending` is
  // moved into finish_connect.
  auto auth = session::plan::auth_for(
      pending.connection, pending.key_text ? &*pending.key_text : nullptr, std::move(secret));
  finish_connect(std::move(pending), std::move(auth), attempt, win);
}

void Shell::answer_login(connect::Pending pending, session::credentials::Track kind,
                         std::optional<base::SecretBytes> secret) {
  // `a` points into `pending`, which therefore must not be moved anywhere in this method.
  const auto& a = *pending.dest.get<connect::Dest::Answer>();
  // Typed by the user and not to be kept: the broker may give it to this login again.
  const bool typed =
      std::holds_alternative<track::Nothing>(kind) || std::holds_alternative<track::Forget>(kind);
  // `kind` is moved away here, which is why `typed` is worked out first. The broker is told even
  // if the reply turns out to be gone.
  if (auto* broker = services().credentials())
    broker->retrack(a.attempt, pending.connection, std::move(kind));
  auto reply = a.reply.take();
  if (!reply) return;
  // Without a secret the reply is cancelled explicitly, so the login that asked still gets an
  // answer.
  if (!secret) {
    reply->cancel();
    return;
  }
  // Noted before the send below moves the secret out. Saved and Remember secrets are not noted,
  // nor is an answer with an empty login name.
  if (typed && !a.login.empty())
    connect::note_given(connect_tables_, a.connect, a.login, a.question, *secret, true);
  reply->send(std::move(*secret));
}

// Connects with no secret in hand. The broker tracks Nothing for now; answer_login calls retrack
// on an attempt once its answer is known.
void Shell::login_asking(connect::Pending pending, WindowId win) {
  auto* broker = services().credentials();
  const connect::Attempt attempt =
      broker ? broker->track(pending.connection, track::Nothing{}) : ++connect_tables_.last_attempt;
  // Copies what the later question needs, under the attempt's number. It has to happen before
  // finish_connect takes `pending` and starts the connect.
  connect_tables_.late_logins[attempt] =
      connect::LateLogin{pending.connection, pending.note, pending.rejected};
  auto auth = session::plan::asking_auth_for(pending.connection,
                                             pending.key_text ? &*pending.key_text : nullptr);
  log::info("connect: {} logs in once its server is reached; its secret is asked then",
            pending.connection.id);
  finish_connect(std::move(pending), std::move(auth), attempt, win);
}

void Shell::secret_or_later(connect::Pending pending, WindowId win) {
  // A telnet login has nobody to ask it later, and an answer to a running login is that.
  if (!pending.connection.ssh() || pending.dest.get<connect::Dest::Answer>()) {
    secret_step(std::move(pending), win);
    return;
  }
  auto* broker = services().credentials();
  // A note has to reach the user, so it skips both the form's secret and the saved one and goes to
  // login_asking. Without a note, the form's secret is tried before the vault's.
  if (!pending.note && broker) {
    if (auto typed = broker->take_form_secret(pending.connection)) {
      const bool remember = typed->remember;
      secret_submitted(std::move(pending), std::move(typed->secret), remember, win);
      return;
    }
    // Only Ready goes on at once. Locked and NotSaved both end in login_asking, so a locked vault
    // does not ask for its master password here.
    if (broker->saved(pending.connection) == session::credentials::SavedState::Ready) {
      connect_saved(std::move(pending), win);
      return;
    }
  }
  // Everything else needs the user (a prompt, or the master password first): the server is
  // reached and its host key settled before anything is asked.
  login_asking(std::move(pending), win);
}

// Sorts a connect by login kind. It can run twice for one connect: a locked vault key hands
// `pending` to a Begin continuation, and run_then calls this again after the unlock, when the key
// text can be read.
void Shell::begin(connect::Pending pending, WindowId win) {
  if (services().seam_begin(*this, pending, win)) return;
  // `c` and the pointers taken from it refer into `pending`. They are dead once `pending` is
  // moved, so each branch that moves it returns straight away.
  const config::Connection& c = pending.connection;
  const auto* telnet = c.telnet();
  if (c.serial() || (telnet && telnet->login == config::TelnetLogin::Manual)) {
    start_login(std::move(pending), track::Nothing{}, std::nullopt, win);
    return;
  }
  const auto* ssh = c.ssh();
  if (ssh && ssh->auth == config::AuthKind::Auto) {
    start_login(std::move(pending), track::Nothing{}, std::nullopt, win);
    return;
  }
  if (!ssh) {
    secret_step(std::move(pending), win);
    return;
  }
  if (ssh->auth != config::AuthKind::Key) {
    secret_or_later(std::move(pending), win);
    return;
  }

  // Key text already in hand is not fetched again, and a key given by path alone goes straight to
  // the check below.
  if (ssh->key_id && !pending.key_text) {
    auto* broker = services().credentials();
    // No broker counts as a missing key, so the user sees the same notice instead of a silent
    // stop.
    session::credentials::KeyText found =
        broker ? broker->key_text(*ssh->key_id) : session::credentials::key_text::Missing{};
    if (std::holds_alternative<session::credentials::key_text::Missing>(found)) {
      error_for(pending, text(Key::vault_key_missing_title), text(Key::vault_key_missing), win);
      login_dropped(std::move(pending));
      return;
    }
    // The whole of begin is repeated after the unlock, not just the read, because the key still
    // has to be checked for a passphrase.
    if (std::holds_alternative<session::credentials::key_text::Locked>(found)) {
      unlock_for_connect(
          std::move(pending),
          [](connect::Pending p) { return vaults::Then{vaults::then::Begin{std::move(p)}}; }, win);
      return;
    }
    pending.key_text = std::move(std::get<session::credentials::key_text::Text>(found).text);
  }

  // Reading the key file (and, for a PuTTY key, deriving nothing but checking its header) is
  // work for the vault thread: a key path may name a slow disk, a FIFO or a huge file.
  auto source = session::plan::key_source(c, pending.key_text ? &*pending.key_text : nullptr);
  // The callback moves the connect out of this shared slot, so it must act on it once at most. The
  // source above is built first because it reads `pending` in place.
  auto slot = std::make_shared<connect::Pending>(std::move(pending));
  vaults::on_pool<base::Result<bool, ssh::KeyError>>(
      [source = std::move(source)] { return ssh::needs_passphrase(source); },
      back_in<base::Result<bool, ssh::KeyError>>(
          win, [slot](Shell& s, base::Result<bool, ssh::KeyError> needs, WindowId w) {
            connect::Pending p = std::move(*slot);
            // `needs` says whether the key could be read, `*needs` whether it wants a passphrase.
            // A readable key without one logs in with no secret; an unreadable key reaches the
            // error notice below.
            if (needs && !*needs) {
              s.start_login(std::move(p), track::Nothing{}, std::nullopt, w);
              // The key text may have come out of the vault, so the every-use lock is applied
              // here, as connect_saved does after its own read.
              s.lock_if_every_use(w);
              return;
            }
            if (needs) {
              s.secret_or_later(std::move(p), w);
              return;
            }
            const ssh::KeyProblem problem = ssh::key_problem_of(needs.error());
            const std::string what =
                problem.kind == ssh::KeyProblem::Kind::Unreadable
                    ? i18n::tf(Key::vault_key_read_failed,
                               {{"error", model::error_code_text(problem.code)}})
                    : text(Key::vault_key_invalid);
            // The catalogue is read when the answer arrives, so a key renamed during the check
            // shows its new name. `p` is still needed here and for the notice, hence abandon comes
            // last.
            const std::string label = key_label(p.connection, s.store().connections());
            s.error_for(p, text(Key::auth_key_error_title), label + "\n" + what, w);
            s.abandon(std::move(p));
          }));
}

// Settles the secret before connecting, for telnet and for answers to a running login. The order
// is note, form secret, saved secret, then prompt.
void Shell::secret_step(connect::Pending pending, WindowId win) {
  if (pending.note) {
    std::string note = *pending.note;
    // The note is taken out of `pending` so that it is shown once and does not force another
    // prompt if this connect passes through here again.
    pending.note.reset();
    ask_secret(std::move(pending), true, std::move(note), win);
    return;
  }
  auto* broker = services().credentials();
  if (broker) {
    if (auto typed = broker->take_form_secret(pending.connection)) {
      const bool remember = typed->remember;
      secret_submitted(std::move(pending), std::move(typed->secret), remember, win);
      return;
    }
  }
  using session::credentials::SavedState;
  const SavedState saved = broker ? broker->saved(pending.connection) : SavedState::NotSaved;
  switch (saved) {
    case SavedState::Ready: connect_saved(std::move(pending), win); return;
    // After the unlock the flow resumes in connect_saved, which reads the secret itself and copes
    // with it being absent.
    case SavedState::Locked:
      unlock_for_connect(
          std::move(pending),
          [](connect::Pending p) { return vaults::Then{vaults::then::ConnectSaved{std::move(p)}}; },
          win);
      return;
    case SavedState::NotSaved: ask_secret(std::move(pending), false, std::nullopt, win); return;
  }
}

// Also the continuation after an unlock, so it cannot rely on an earlier saved() check and tests
// the read itself.
void Shell::connect_saved(connect::Pending pending, WindowId win) {
  auto* broker = services().credentials();
  auto secret = broker ? broker->saved_secret(pending.connection) : std::nullopt;
  if (!secret) {
    // Gone between the check and the read (or its binding no longer holds): ask, to keep it.
    ask_secret(std::move(pending), true, std::nullopt, win);
    return;
  }
  start_login(std::move(pending), track::Saved{}, std::move(secret), win);
  // Locking comes after the secret has been read and handed to the login.
  lock_if_every_use(win);
}

void Shell::connect_saving(connect::Pending pending, base::SecretBytes secret, WindowId win) {
  // Two copies are needed: one for the broker to keep if the login succeeds, one for the login
  // itself. Being separate objects, both can be moved in the same call.
  base::SecretBytes kept = secret;
  start_login(std::move(pending), track::Remember{std::move(kept)}, std::move(secret), win);
}

// Lets a telnet connect go on when its prompt is dismissed or the vault is declined; an SSH
// connect is abandoned in those cases.
void Shell::without_secret(connect::Pending pending, WindowId win) {
  start_login(std::move(pending), track::Nothing{}, std::nullopt, win);
}

void Shell::secret_submitted(connect::Pending pending, base::SecretBytes secret, bool remember,
                             WindowId win) {
  auto* broker = services().credentials();
  // Keeping needs a vault that is there, unlocked and not lent. Otherwise set-up or unlock comes
  // first, with the secret carried in ConnectSaving. Those flows may call back with `remember`
  // false, which skips this block and so cannot loop.
  if (remember && broker && !broker->lent()) {
    if (!broker->has_vault()) {
      open_setup(vaults::then::ConnectSaving{std::move(pending), std::move(secret)}, win);
    } else if (!broker->unlocked()) {
      open_master(vaults::master_for::Unlock{vaults::then::ConnectSaving{std::move(pending),
                                                                         std::move(secret)}},
                  win);
    } else {
      connect_saving(std::move(pending), std::move(secret), win);
    }
    return;
  }
  // Not to be kept; one typed after the server rejected the saved one replaces it for good
  // once this login succeeds.
  session::credentials::Track kind = track::Nothing{};
  if (pending.rejected) kind = track::Forget{};
  start_login(std::move(pending), std::move(kind), std::move(secret), win);
}

// Ends a connect that will not go on, telling whoever waits for it: a running login has its reply
// cancelled, a reconnecting tab gets the cancelled text. A plain new connect is just dropped.
void Shell::abandon(connect::Pending pending) {
  if (const auto* a = pending.dest.get<connect::Dest::Answer>()) {
    if (auto reply = a->reply.take()) reply->cancel();
    return;
  }
  if (const auto* r = pending.reconnect_of())
    reconnect_ended(r->workspace, r->tab, std::string(i18n::t(Key::session_reconnect_cancelled)));
}

void Shell::ask_secret(connect::Pending pending, bool remember, std::optional<std::string> note,
                       WindowId win) {
  const config::Connection& c = pending.connection;
  // The heading for a connection "db" with user "root", host "box" and port 22 reads "db ·
  // root@box:22". `c` refers into `pending`, so the prompt is built before `pending` moves into
  // the cell.
  auto prompt = dialogs::SecretPrompt::make(
      asks_passphrase(c), fmt::format("{} · {}@{}:{}", c.name, c.user, c.host, c.port), c.user,
      remember, std::move(note));
  if (auto id = credential_of(c)) {
    if (const auto* cred = store().connections().credential(*id))
      prompt->for_credential(cred->name);
  }
  // The pending connect goes with the first answer; a later one finds the cell empty.
  auto cell = std::make_shared<std::optional<connect::Pending>>(std::move(pending));
  subscriptions().push_back(
      sub_in(win, std::weak_ptr<dialogs::SecretPrompt>(prompt), prompt->events(),
             [cell](Shell& s, dialogs::SecretPrompt& d, const dialogs::SecretEvent& e, WindowId w) {
               // An event can arrive after the dialog has left the window's stack. Comparing
               // addresses makes sure this very prompt is still shown before its answer counts.
               bool shown = false;
               if (auto* stack = s.find_stack(w)) {
                 for (const auto& p : stack->of<dialogs::SecretPrompt>())
                   shown = shown || p.get() == &d;
               }
               if (!shown || !*cell) return;
               // The cell is emptied before the view is closed, so an event raised by the closing
               // finds nothing to act on.
               connect::Pending p = std::move(**cell);
               cell->reset();
               s.close_view(d.id(), w);
               if (const auto* submit = std::get_if<dialogs::secret_prompt::Submit>(&e)) {
                 s.secret_submitted(std::move(p), submit->secret, submit->remember, w);
               } else if (p.connection.telnet()) {
                 s.without_secret(std::move(p), w);
               } else {
                 s.abandon(std::move(p));
               }
             }));
  push_view(win, dialogs::modal(prompt));
}

}  // namespace tarnwick::app
