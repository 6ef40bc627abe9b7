// The logins that use or offer a secret, form secrets, lending and the locks.

#include <chrono>

#include "base/log.hpp"
#include "session/credentials/credentials.hpp"
#include "session/credentials/secret_ids.hpp"

namespace tarnwick::session {

using namespace credentials;
using LockAfter = config::settings::LockAfter;

namespace {

// Logins that have not ended by then hold nothing any more.
constexpr std::chrono::seconds kStaleAttempt{300};

// Attempts that will change the vault once they connect. While one is open, tick() and
// lock_if_every_use() leave the vault unlocked, so that connected() can still write.
bool is_pending(const Attempt& a) {
  return std::holds_alternative<track::Remember>(a.kind) ||
         std::holds_alternative<track::Forget>(a.kind);
}

// Zero and no value are opposites here: zero seconds have always passed, so tick() locks as soon
// as nothing is pending, while no value means that idling never locks.
std::optional<std::chrono::seconds> idle_limit(LockAfter l) {
  using std::chrono::seconds;
  switch (l) {
    case LockAfter::EveryUse: return seconds(0);
    case LockAfter::FiveMinutes: return seconds(300);
    case LockAfter::ThirtyMinutes: return seconds(1800);
    case LockAfter::TwoHours: return seconds(7200);
    case LockAfter::EightHours: return seconds(28800);
    case LockAfter::OnExit: return std::nullopt;
  }
  return std::nullopt;
}

// Whole seconds, as the setting counts them: 299.9 s is 299.
std::chrono::seconds whole(std::chrono::steady_clock::duration d) {
  return std::chrono::duration_cast<std::chrono::seconds>(d);
}

}  // namespace

// The part of a connection that decides which login it asks for. take_form_secret() compares it
// with the one stored earlier, so a changed login no longer matches.
FormFor FormFor::of(const config::Connection& c) {
  if (const auto* s = c.ssh()) return FormFor{s->auth};
  if (const auto* t = c.telnet()) return FormFor{t->login};
  return FormFor{std::monostate{}};
}

// Each login gets a fresh number, so a late connected() or ended() cannot hit the entry of another
// one.
std::uint64_t Credentials::track(const config::Connection& c, Track kind) {
  auto n = ++next_attempt_;
  retrack(n, c, std::move(kind));
  return n;
}

// Replaces what is known under the same number and starts its 300 seconds again. The aged mark
// goes first, or connected() would report a loss that belongs to the earlier try. Secret id and
// binding line are worked out now, as connected() gets only the number.
void Credentials::retrack(std::uint64_t attempt, const config::Connection& c, Track kind) {
  aged_.erase(attempt);
  if (std::holds_alternative<track::Nothing>(kind)) {
    attempts_.erase(attempt);
    return;
  }
  attempts_.insert_or_assign(attempt,
                             Attempt{secret_id(c), binding(c), std::move(kind), now(), c.id});
}

// For a login that did not connect. The connection's id comes back only if a saved secret was used
// and rejected; an unknown number gives nothing. A secret waiting to be remembered is dropped
// unsaved.
std::optional<std::uint64_t> Credentials::ended(std::uint64_t attempt, bool rejected) {
  aged_.erase(attempt);
  auto it = attempts_.find(attempt);
  if (it == attempts_.end()) return std::nullopt;
  auto a = std::move(it->second);
  attempts_.erase(it);
  if (rejected && std::holds_alternative<track::Saved>(a.kind)) return a.connection;
  return std::nullopt;
}

// Does the vault work that was put off until the login succeeded. A value comes back only when a
// secret meant to be remembered was not stored; a Forget that cannot be done is just logged.
std::optional<NotRemembered> Credentials::connected(std::uint64_t attempt) {
  // tick() has already taken such an attempt out of attempts_ and its secret is gone, so all that
  // is left is to report it.
  if (auto aged = aged_.find(attempt); aged != aged_.end()) {
    auto lost = std::move(aged->second);
    aged_.erase(aged);
    log::info("vault: locked or frozen; {} not updated", lost.secret_id);
    return lost;
  }
  auto it = attempts_.find(attempt);
  if (it == attempts_.end()) return std::nullopt;
  auto a = std::move(it->second);
  attempts_.erase(it);
  if (std::holds_alternative<track::Saved>(a.kind)) {
    touch();
    return std::nullopt;
  }
  auto* remember = std::get_if<track::Remember>(&a.kind);
  auto* v = open_unlocked();
  if (frozen()) warn_frozen();
  if (frozen() || !v) {
    log::info("vault: locked or frozen; {} not updated", a.secret_id);
    if (remember) return NotRemembered{a.secret_id, a.connection};
    return std::nullopt;
  }
  std::optional<NotRemembered> lost;
  if (remember) {
    base::SecretBytes entry;
    // Reserving the full size first means the buffer need not grow, and so leave pieces of the
    // secret behind, while it is filled. The layout is binding line, newline, secret: 20, 1 and 8
    // bytes make 29.
    entry.reserve(a.binding_line.size() + 1 + remember->secret.size());
    entry.append(a.binding_line);
    entry.append("\n");
    entry.append(remember->secret.view());
    remember->secret.clear();
    // The id leaves the forget list only after the write succeeded; left on it, the new entry
    // would stay hidden and be removed by the next prune().
    if (auto put = v->put(a.secret_id, entry.view()); put) {
      unforget(a.secret_id);
    } else {
      log::warn("vault: {}", put.error().text());
      lost = NotRemembered{a.secret_id, a.connection};
    }
  } else if (!a.secret_id.starts_with("cred:")) {
    // Forget: the saved secret goes; a credential's is shared with other connections and stays.
    if (auto r = v->remove(a.secret_id); !r) log::warn("vault: {}", r.error().text());
  }
  touch();
  return lost;
}

bool Credentials::pending() const {
  for (const auto& [n, a] : attempts_)
    if (is_pending(a)) return true;
  return false;
}

// The locking methods here end in this one, apart from give_back(). True means that this call did
// the locking; with the vault already locked, absent or lent, the typed answers stay as they are.
bool Credentials::lock_open() {
  auto* v = open_unlocked();
  if (!v) return false;
  v->lock();
  typed_.clear();
  return true;
}

void Credentials::keep_typed(const ssh::LoginQuestion& question, std::string_view login,
                             base::SecretBytes secret) {
  if (!question.keeps()) return;  // wiped as it goes
  typed_.insert_or_assign(question.kept_as(login), std::move(secret));
}

std::optional<base::SecretBytes> Credentials::typed(const ssh::LoginQuestion& question,
                                                    std::string_view login) const {
  if (!question.keeps()) return std::nullopt;
  auto it = typed_.find(question.kept_as(login));
  if (it == typed_.end()) return std::nullopt;
  // Hands out a copy, so the same answer can serve again until it is dropped or the vault locks.
  return it->second;
}

void Credentials::drop_typed(const ssh::LoginQuestion& question, std::string_view login) {
  typed_.erase(question.kept_as(login));
}

// Ages the attempts before looking at pending(), so a login that never ended cannot hold the vault
// open for good. An attempt 299.9 seconds old counts as 299 and stays; at 300 it goes.
bool Credentials::tick(LockAfter lock_after) {
  auto t = now();
  for (auto it = attempts_.begin(); it != attempts_.end();) {
    if (whole(t - it->second.started) < kStaleAttempt) {
      ++it;
      continue;
    }
    // Only a secret to be remembered leaves a mark, so that connected() can still tell the user it
    // was not kept.
    if (std::holds_alternative<track::Remember>(it->second.kind))
      aged_.insert_or_assign(it->first, NotRemembered{it->second.secret_id, it->second.connection});
    it = attempts_.erase(it);
  }
  if (pending()) return false;
  auto limit = idle_limit(lock_after);
  if (!limit || whole(t - last_use_) < *limit) return false;
  return lock_open();
}

// Locks right after the use instead of at the next tick().
bool Credentials::lock_if_every_use(LockAfter lock_after) {
  if (lock_after != LockAfter::EveryUse || pending()) return false;
  return lock_open();
}

// Does not wait for pending attempts; one that connects later finds the vault locked and reports
// its secret as not remembered.
bool Credentials::lock() { return lock_open(); }

// A lent vault is not here to be locked, so the wish is noted and give_back() carries it out.
// False then means not locked yet.
bool Credentials::lock_for_screen() {
  if (lent()) {
    lock_on_return_ = true;
    return false;
  }
  return lock_open();
}

std::optional<vault::Vault> Credentials::lend() {
  auto* o = std::get_if<vault_state::Open>(&vault_);
  if (!o) return std::nullopt;
  auto v = std::move(o->vault);
  // Until give_back() the state is Lent, so vault() returns null and reads and writes act as if
  // there were no vault.
  vault_ = vault_state::Lent{};
  return v;
}

// Works only while there is no vault. Taking the Lent state makes a second call fail until the new
// vault arrives through give_back().
bool Credentials::begin_setup() {
  if (!std::holds_alternative<vault_state::Absent>(vault_)) return false;
  vault_ = vault_state::Lent{};
  return true;
}

bool Credentials::give_back(vault::Vault v) {
  // Reading and clearing the flag in one step makes a screen lock count once. The vault is locked
  // before it is stored, so it is never seen here unlocked.
  bool locked = std::exchange(lock_on_return_, false);
  if (locked) {
    v.lock();
    typed_.clear();
    log::info("vault locked: the screen locked while it was busy");
  }
  vault_ = vault_state::Open{std::move(v)};
  problem_.reset();
  return locked;
}

// The result speaks only of forgetting the old secret; the form's own secret is set or cleared
// even if that failed.
bool Credentials::set_form_secret(const config::Connection& c, std::optional<FormSecret> secret,
                                  bool forget_old) {
  bool ok = forget_old ? forget(secret_id(c)) : true;
  if (!secret) {
    form_secrets_.erase(c.id);
  } else {
    form_secrets_.insert_or_assign(c.id, std::make_pair(FormFor::of(c), std::move(*secret)));
  }
  return ok;
}

std::optional<FormSecret> Credentials::take_form_secret(const config::Connection& c) {
  auto it = form_secrets_.find(c.id);
  if (it == form_secrets_.end()) return std::nullopt;
  auto kept = std::move(it->second);
  // Taken out before the comparison, so a secret typed for another login form is used up as well
  // and cannot turn up later.
  form_secrets_.erase(it);
  if (!(kept.first == FormFor::of(c))) return std::nullopt;  // wiped as it goes
  return std::move(kept.second);
}

}  // namespace tarnwick::session
