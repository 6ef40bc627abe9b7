/*
 * Reads, saves and forgets the secrets of connections, credentials, proxies and keys in the vault
 * of one directory. Opening sorts the vault file into open, absent, or absent with a problem to
 * show; later calls go by vault_, which may also be locked or lent out. Login secrets are stored
 * behind a binding line, which a login's read compares with the current settings. An id that
 * cannot be removed at once goes on a forget list on disk, which hides it from those reads until
 * prune() removes it. While the connection list or the forget list is unreadable, single entries
 * are not changed.
 */
#include "session/credentials/credentials.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "config/durable.hpp"
#include "session/credentials/secret_ids.hpp"

namespace tarnwick::session {

namespace fs = std::filesystem;
using namespace credentials;

namespace {

// Fills only the hooks left empty, so a second pass changes nothing. That matters because open()
// needs complete hooks before the constructor runs this again.
Hooks completed(Hooks h) {
  if (!h.clock) h.clock = [] { return std::chrono::steady_clock::now(); };
  if (!h.wall) {
    h.wall = [] {
      auto s = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
      // A system clock set before 1970 gives a negative count, which would turn into a huge number
      // in the cast.
      return s < 0 ? std::uint64_t{0} : static_cast<std::uint64_t>(s);
    };
  }
  if (!h.device_store)
    h.device_store = [](const fs::path& d) { return vault::device::platform_device_store(d); };
  return h;
}

// Renames without ever replacing a file already there: a second unreadable vault in the same
// second must not destroy the first one kept for the user.
std::error_code rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  int e = errno;
  // Only these two errors mean that the flag is not supported. The others go back unchanged, above
  // all "file exists", on which move_aside() tries the next name.
  if (e != EINVAL && e != ENOSYS) return std::error_code(e, std::generic_category());
  // A file system without the flag: a hard link fails the same way when the name is taken.
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (ec) return ec;
  // The old name goes only after the new one exists, so the content is never without a name.
  fs::remove(from, ec);
  return ec;
}

// vault.json.unreadable-{seconds}, then "-2", "-3", … for later ones of the same second.
base::Result<fs::path, std::error_code> move_aside(const fs::path& file, std::uint64_t seconds) {
  auto base = file;
  // replace_extension drops ".json" and adds the dot itself, which is why "json" is written again:
  // with 50 seconds, vault.json becomes vault.json.unreadable-50.
  base.replace_extension("json.unreadable-" + std::to_string(seconds));
  for (int n = 1;; ++n) {
    auto to = n == 1 ? base : fs::path(base.string() + "-" + std::to_string(n));
    auto ec = rename_no_replace(file, to);
    if (!ec) return to;
    // Only a taken name leads to another round; any other error would be the same for the next
    // name. The limit of 1000 names keeps the loop finite.
    if (ec != std::errc::file_exists || n >= 1000) return base::err(ec);
  }
}

// A problem comes only together with the Absent state, so an open vault never carries one.
struct Opened {
  VaultState state;
  std::optional<OpenProblem> problem;
};

// A missing file is a normal Absent without a problem. Of the failures, only a damaged file is
// moved aside, which frees its name for a new vault; one that is too new or could not be read
// stays where it is.
Opened open_state(const fs::path& dir, const Hooks& hooks) {
  auto opened = vault::Vault::open(dir, hooks.device_store(dir));
  if (opened) {
    if (!opened->has_value()) return {vault_state::Absent{}, std::nullopt};
    return {vault_state::Open{std::move(**opened)}, std::nullopt};
  }
  const auto& e = opened.error();
  auto file = vault::Vault::path_in(dir);
  // Starts as the general case, with the file unread and still in its place; the branches below
  // change only what differs.
  OpenProblem problem{OpenProblem::Kind::Unreadable, file, false, e.text(), 0, e.io};
  if (e.kind == vault::Error::Invalid) {
    problem.kind = OpenProblem::Kind::Damaged;
    auto moved = move_aside(file, hooks.wall());
    if (moved) {
      log::error("vault: {}; moved to {}", e.text(), moved->string());
      problem.path = *moved;
      problem.moved = true;
    } else {
      log::error("vault: {}; left in place, not moved: {}", e.text(), moved.error().message());
      // From here on the error and code tell why the move failed, no longer what was wrong with
      // the vault; the log line above has both.
      problem.error = moved.error().message();
      problem.code = moved.error();
    }
  } else {
    log::error("vault: {}: {}; left in place", file.string(), e.text());
    if (e.kind == vault::Error::TooNew) {
      problem.kind = OpenProblem::Kind::Newer;
      problem.version = e.version;
    }
  }
  return {vault_state::Absent{}, std::move(problem)};
}

// Id 7 with "password" gives "conn:7:password". Other code goes by the prefix, so it must stay as
// it is: saved_ids() filters on it, and connected() spares ids that start with "cred:".
std::string conn_secret(std::uint64_t id, const char* name) {
  return "conn:" + std::to_string(id) + ":" + name;
}
std::string cred_secret(std::uint64_t id, const char* name) {
  return "cred:" + std::to_string(id) + ":" + name;
}

}  // namespace

Credentials::Credentials(fs::path dir, VaultState state, Hooks hooks)
    : dir_(std::move(dir)), vault_(std::move(state)), hooks_(completed(std::move(hooks))) {
  // Idle time counts from the start of the object, so a vault given in unlocked is not locked at
  // the first tick() under a limit of minutes.
  last_use_ = now();
  // A list that cannot be read is flagged, not taken as empty; as an empty one it would bring
  // forgotten secrets back into use.
  auto loaded = load_forget(dir_);
  if (loaded)
    forget_ = std::move(loaded).value();
  else
    forget_unreadable_ = true;
}

Credentials Credentials::open(fs::path dir, Hooks hooks) {
  // open_state() already calls the device store hook, and the wall clock for a damaged file, so
  // the hooks must be complete here. The directory is moved from only after that.
  hooks = completed(std::move(hooks));
  auto opened = open_state(dir, hooks);
  auto c = with_vault(std::move(dir), std::move(opened.state), std::move(hooks));
  c.problem_ = std::move(opened.problem);
  return c;
}

Credentials Credentials::with_vault(fs::path dir, VaultState state, Hooks hooks) {
  return Credentials(std::move(dir), std::move(state), std::move(hooks));
}

void Credentials::reopen() {
  reopen_state();
  // A lock asked for while the old vault was lent does not carry over to the one just read.
  lock_on_return_ = false;
}

void Credentials::reopen_state() {
  auto opened = open_state(dir_, hooks_);
  vault_ = std::move(opened.state);
  // A file moved aside earlier stays worth telling about while there is still no vault.
  if (opened.problem || has_vault()) problem_ = std::move(opened.problem);
}

// Null while the vault is absent or lent, but not while it is locked: looking up ids works on a
// locked vault too. The pointer leads into vault_ and must not be kept across a change of state.
const vault::Vault* Credentials::vault() const {
  const auto* o = std::get_if<vault_state::Open>(&vault_);
  return o ? &o->vault : nullptr;
}

vault::Vault* Credentials::open_unlocked() {
  auto* o = std::get_if<vault_state::Open>(&vault_);
  return o && !o->vault.is_locked() ? &o->vault : nullptr;
}

const vault::Vault* Credentials::open_unlocked() const {
  const auto* v = vault();
  return v && !v->is_locked() ? v : nullptr;
}

fs::path Credentials::forget_path() const { return dir_ / kForgetFile; }

void Credentials::warn_frozen() const {
  log::warn("vault: not changed, the connection list or the forget list could not be read");
}

// The gate for changing entries: null while frozen, with a warning in the log, and null without
// one when the vault is simply not open and unlocked.
vault::Vault* Credentials::entries_mut() {
  if (frozen()) {
    warn_frozen();
    return nullptr;
  }
  return open_unlocked();
}

// With the forget list unreadable, nobody can tell which ids were forgotten, so each one counts as
// not saved. Locked still says that an entry is there, before the user unlocks.
SavedState Credentials::saved_id(const std::string& id) const {
  const auto* v = vault();
  if (!v || !v->contains(id) || forget_unreadable_ || forget_.contains(id))
    return SavedState::NotSaved;
  return v->is_locked() ? SavedState::Locked : SavedState::Ready;
}

SavedState Credentials::saved(const config::Connection& c) const { return saved_id(secret_id(c)); }

// A locked entry counts as saved too, so these flags need no unlocking.
SavedFlags Credentials::saved_flags(const config::Connection& c) const {
  return {saved_id(conn_secret(c.id, "password")) != SavedState::NotSaved,
          saved_id(conn_secret(c.id, "passphrase")) != SavedState::NotSaved};
}

SavedFlags Credentials::credential_flags(std::uint64_t credential) const {
  return {saved_id(cred_secret(credential, "password")) != SavedState::NotSaved,
          saved_id(cred_secret(credential, "passphrase")) != SavedState::NotSaved};
}

SavedState Credentials::proxy_saved(const config::network::Proxy& p) const {
  return saved_id(config::network::Proxy::secret_key(p.id));
}

// Lists what the vault holds, so ids waiting on the forget list are included, unlike in
// saved_id(). Keys are left out by the prefix test.
std::vector<std::string> Credentials::saved_ids() const {
  std::vector<std::string> out;
  if (const auto* v = vault())
    for (auto& id : v->ids())
      if (id.starts_with("conn:") || id.starts_with("cred:")) out.push_back(std::move(id));
  return out;
}

// True also promises that open_unlocked() is not null, and read_bound() and secret_of() follow
// that pointer without a check. An unreadable connection list blocks changes but not reading.
bool Credentials::readable(const std::string& id) const {
  return !forget_unreadable_ && !forget_.contains(id) && open_unlocked();
}

namespace {
// The secret after the binding line, while the stored line is `expected` (none: any line).
std::optional<base::SecretBytes> after_binding(const base::SecretBytes& bytes,
                                               std::optional<std::string_view> expected) {
  auto text = bytes.view();
  // The first newline ends the binding line, so later ones belong to the secret: "b", newline,
  // "x", newline, "y" gives back "x", newline, "y".
  auto nl = text.find('\n');
  if (nl == std::string_view::npos || !base::valid_utf8(text)) return std::nullopt;
  // Another binding line means that the secret was saved for other settings than the current ones,
  // so it is treated as not there.
  if (expected && text.substr(0, nl) != *expected) return std::nullopt;
  return base::SecretBytes(text.substr(nl + 1));
}
}  // namespace

// A failed read is logged while a missing entry is not; the caller gets nothing in either case.
// touch() comes before the binding check, so a mismatch counts as a use too.
std::optional<base::SecretBytes> Credentials::read_bound(const std::string& id,
                                                         std::string_view binding_line) {
  if (!readable(id)) return std::nullopt;
  auto got = open_unlocked()->get(id);
  if (!got) {
    log::warn("vault: {}", got.error().text());
    return std::nullopt;
  }
  if (!got->has_value()) return std::nullopt;
  touch();
  return after_binding(**got, binding_line);
}

std::optional<base::SecretBytes> Credentials::saved_secret(const config::Connection& c) {
  return read_bound(secret_id(c), binding(c));
}

std::optional<base::SecretBytes> Credentials::proxy_secret(const config::network::Proxy& p) {
  return read_bound(config::network::Proxy::secret_key(p.id), proxy_binding(p));
}

// Takes the secret whatever its binding line says, for callers that have only the id. It does not
// call touch(), so reading this way does not put off the idle lock.
std::optional<base::SecretBytes> Credentials::secret_of(std::string_view id) const {
  std::string key(id);
  if (!readable(key)) return std::nullopt;
  auto got = open_unlocked()->get(key);
  if (!got) {
    log::warn("vault: {}: {}", key, got.error().text());
    return std::nullopt;
  }
  if (!got->has_value()) return std::nullopt;
  return after_binding(**got, std::nullopt);
}

// A key is stored as bare text without a binding line. Locked is kept apart from Missing because
// the entry is there and can be read after unlocking; a failed read or text that is not valid
// UTF-8 counts as Missing.
KeyText Credentials::key_text(std::string_view key_id) {
  auto id = "key:" + std::string(key_id);
  const auto* v = vault();
  if (!v || !v->contains(id)) return key_text::Missing{};
  if (v->is_locked()) return key_text::Locked{};
  auto got = v->get(id);
  touch();
  if (!got) {
    log::warn("vault: {}: {}", id, got.error().text());
    return key_text::Missing{};
  }
  if (!got->has_value() || !base::valid_utf8((*got)->view())) return key_text::Missing{};
  return key_text::Text{std::move(**got)};
}

// Writes the layout that after_binding() takes apart, so the binding line itself must not contain
// a newline. False means that nothing new was stored: frozen, not open and unlocked, or a failed
// write.
bool Credentials::write_bound(const std::string& id, std::string_view binding_line,
                              const base::SecretBytes& secret) {
  if (frozen()) {
    warn_frozen();
    return false;
  }
  auto* v = open_unlocked();
  if (!v) return false;
  base::SecretBytes entry;
  entry.reserve(binding_line.size() + 1 + secret.size());
  entry.append(binding_line);
  entry.append("\n");
  entry.append(secret.view());
  auto put = v->put(id, entry.view());
  touch();
  if (!put) {
    log::warn("vault: {}", put.error().text());
    return false;
  }
  unforget(id);
  return true;
}

// The file is rewritten only if the id was really on the list, so an ordinary save costs no extra
// write.
void Credentials::unforget(const std::string& id) {
  if (forget_.erase(id) > 0) (void)save_forget();
}

bool Credentials::save_credential_secret(const config::Credential& c,
                                         const base::SecretBytes& secret) {
  return write_bound(credential_secret_id(c), credential_binding(c), secret);
}

bool Credentials::save_proxy_secret(const config::network::Proxy& p,
                                    const base::SecretBytes& secret) {
  return write_bound(config::network::Proxy::secret_key(p.id), proxy_binding(p), secret);
}

// Unlike forget(), this queues nothing: while the vault is locked the entry stays. For a key that
// no longer exists, prune() catches up later.
void Credentials::remove(std::string_view id) {
  if (frozen()) {
    warn_frozen();
    return;
  }
  if (auto* v = open_unlocked()) {
    if (auto r = v->remove(id); !r) log::warn("vault: {}", r.error().text());
  }
}

void Credentials::remove_key(std::string_view key_id) { remove("key:" + std::string(key_id)); }

// True means that the secret is gone from the vault or that its id is safely on the list on disk.
// With the connection list unreadable nothing is done at all. With only the forget list
// unreadable, the id is kept in memory and the result is false, because save_forget() refuses to
// write.
bool Credentials::forget(std::string_view id_view) {
  std::string id(id_view);
  if (connections_unreadable_) {
    log::warn("vault: {} not forgotten, the connection list could not be read", id);
    return false;
  }
  if (forget_unreadable_) {
    warn_frozen();
  } else if (auto* v = open_unlocked()) {
    auto r = v->remove(id);
    if (r) {
      unforget(id);
      return true;
    }
    log::warn("vault: {} not removed now, again at the next unlock: {}", id, r.error().text());
  }
  // The id goes into memory before the file is written, so the secret is hidden for this run even
  // if saving fails.
  forget_.insert(id);
  return save_forget();
}

bool Credentials::forget_connection(std::uint64_t connection) {
  // Both calls run before the results are joined; written as one && expression, a failure on the
  // password would skip the passphrase.
  bool a = forget(conn_secret(connection, "password"));
  bool b = forget(conn_secret(connection, "passphrase"));
  return a && b;
}

bool Credentials::forget_credential(std::uint64_t credential) {
  bool a = forget(cred_secret(credential, "password"));
  bool b = forget(cred_secret(credential, "passphrase"));
  return a && b;
}

bool Credentials::forget_credential_secret(std::uint64_t credential, bool key) {
  return forget(cred_secret(credential, key ? "passphrase" : "password"));
}

bool Credentials::forget_proxy(const config::network::Proxy& p) {
  return forget(config::network::Proxy::secret_key(p.id));
}

bool Credentials::save_forget() {
  auto path = forget_path();
  // Writing now would replace ids in the file that were never read, and their secrets would come
  // back into use.
  if (forget_unreadable_) {
    log::error("vault: {} not rewritten, it could not be read", path.string());
    return false;
  }
  if (!forget_.empty()) {
    auto w = config::durable::replace(path, render_forget(forget_));
    if (!w) {
      log::error("vault: {}: {}", path.string(), w.error().text());
      return false;
    }
    return true;
  }
  std::error_code ec;
  // remove() returns false both for an error and for a file that was not there; only the error
  // code tells them apart. An empty list is stored as no file at all.
  if (!fs::remove(path, ec)) {
    if (!ec) return true;  // already missing
    log::error("vault: {}: {}", path.string(), ec.message());
    return false;
  }
  // The removal is only lasting once the directory is synced; after a crash the old list could
  // otherwise reappear and hide secrets saved since.
  config::durable::sync_dir(dir_);
  return true;
}

// Removes entries whose owner no longer exists and those on the forget list. It needs an unlocked
// vault that is not frozen; otherwise the list stays as it was.
void Credentials::prune(const Exists& exists) {
  if (forget_unreadable_) {
    if (auto again = load_forget(dir_)) {
      // Merging keeps the ids that were forgotten in memory while the file could not be read.
      forget_.merge(*again);
      forget_unreadable_ = false;
    }
  }
  ForgetList old = std::move(forget_);
  forget_.clear();
  auto* v = entries_mut();
  if (!v) {
    forget_ = std::move(old);
    return;
  }
  // First picks, then removes, so the walk over the ids is finished before the vault changes. An
  // id of none of the three kinds below is never an orphan and goes only if it is listed.
  std::vector<std::string> picked;
  for (auto& id : v->ids()) {
    bool orphan = false;
    if (auto c = conn_of_secret(id))
      orphan = !exists.connection(c->id);
    else if (auto cr = credential_of_secret(id))
      orphan = !exists.credential(cr->id);
    else if (id.starts_with("key:"))
      orphan = !exists.key(std::string_view(id).substr(4));
    if (orphan || old.contains(id)) picked.push_back(std::move(id));
  }
  // Keeps only listed ids whose removal failed. With A and B listed and the vault holding A and an
  // orphan C, a failure on A leaves just A; B is dropped as already gone. A failed orphan need not
  // be listed, as the next run finds it again.
  ForgetList next;
  for (const auto& id : picked) {
    if (auto r = v->remove(id); !r) {
      log::warn("vault: {} not removed: {}", id, r.error().text());
      if (old.contains(id)) next.insert(id);
    }
  }
  bool changed = next != old;
  forget_ = std::move(next);
  if (changed) (void)save_forget();
}

base::Result<void, vault::Error> Credentials::clear() {
  auto store = hooks_.device_store(dir_);
  // Destroying comes first, so on failure the state in memory still matches the vault that
  // remains.
  if (auto r = vault::Vault::destroy(dir_, *store); !r) {
    log::warn("vault: {}", r.error().text());
    return base::err(std::move(r).error());
  }
  reopen_state();
  attempts_.clear();
  aged_.clear();
  form_secrets_.clear();
  typed_.clear();
  forget_.clear();
  // Must be cleared before save_forget(), which refuses to write while it is set. With the list
  // empty, that call deletes the file.
  forget_unreadable_ = false;
  (void)save_forget();
  return base::Ok{};
}

}  // namespace tarnwick::session
