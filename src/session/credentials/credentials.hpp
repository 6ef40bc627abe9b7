#pragma once

// The one broker between the catalogue and the vault: which entry holds each saved secret, the
// binding that keeps a secret to the login it was saved for, the forget list, key import, the
// logins that use or offer a secret, and the vault's locks. It owns the vault while the vault
// is open, lends it to one background job at a time and takes it back.
//
// UI thread only. Nothing here derives a key: an unlock runs on a lent vault elsewhere.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "config/connection.hpp"
#include "config/credential.hpp"
#include "config/proxy.hpp"
#include "config/settings.hpp"
#include "session/credentials/forget_list.hpp"
#include "ssh/question.hpp"
// The vault's file format has a member named like one of Qt's keyword macros; the broker is
// used from Qt code, so the macro is set aside while the vault is read.
#pragma push_macro("slots")
#undef slots
#include "vault/vault.hpp"
#pragma pop_macro("slots")

namespace tarnwick::session {

namespace vault_state {
struct Absent {};
struct Open {
  vault::Vault vault;
};
// A background job holds the vault.
struct Lent {};
}  // namespace vault_state
using VaultState = std::variant<vault_state::Absent, vault_state::Open, vault_state::Lent>;

namespace credentials {

enum class SavedState { NotSaved, Locked, Ready };

struct SavedFlags {
  bool password = false;
  bool passphrase = false;
  bool operator==(const SavedFlags&) const = default;
};

namespace key_text {
struct Text {
  base::SecretBytes text;
};
struct Locked {};
struct Missing {};
}  // namespace key_text
using KeyText = std::variant<key_text::Text, key_text::Locked, key_text::Missing>;

struct Imported {
  enum class Kind { New, Existing };
  Kind kind = Kind::New;
  config::StoredKey key;
};
struct ImportError {
  enum class Kind { VaultError, TooLarge, Io, NotAKey, Locked };
  Kind kind = Kind::Io;
  std::optional<vault::Error> vault;  // VaultError
  std::error_code io;                 // Io
};
inline constexpr std::size_t kMaxKeyBytes = 262144;

// What a login hands over, and what happens to its secret once the server accepted it.
namespace track {
struct Nothing {};
struct Saved {};  // uses the secret saved in the vault
struct Remember {
  base::SecretBytes secret;
};
// Uses a typed secret not to be kept; the one saved under its id goes (a credential's stays).
struct Forget {};
}  // namespace track
using Track = std::variant<track::Nothing, track::Saved, track::Remember, track::Forget>;

struct Attempt {
  std::string secret_id;
  std::string binding_line;
  Track kind;
  std::chrono::steady_clock::time_point started;
  std::uint64_t connection = 0;
};

// A secret the user asked to remember that `connected` could not write (vault locked, lent,
// absent or frozen, the write failed, or the attempt had aged out): the shell warns.
struct NotRemembered {
  std::string secret_id;
  std::uint64_t connection = 0;
};

// Which login a secret typed in a connection form belongs to.
struct FormFor {
  std::variant<config::AuthKind, config::TelnetLogin, std::monostate> mode;
  static FormFor of(const config::Connection& c);
  bool operator==(const FormFor&) const = default;
};
struct FormSecret {
  base::SecretBytes secret;
  bool remember = false;
};

using Clock = std::function<std::chrono::steady_clock::time_point()>;
// Seconds since the Unix epoch, for moved-aside file names and key import times.
using WallClock = std::function<std::uint64_t()>;
using DeviceStores =
    std::function<std::unique_ptr<vault::DeviceKeyStore>(const std::filesystem::path&)>;

// What the broker reads from the outside world; empty members take the real clocks and the
// platform's device-key store.
struct Hooks {
  Clock clock;
  WallClock wall;
  DeviceStores device_store;
  // The key-derivation cost of a vault made here; none takes the vault's own (tests lower it).
  std::optional<vault::KdfCost> create_cost;
};

// Lookups into the catalogue for `prune`.
struct Exists {
  std::function<bool(std::uint64_t)> connection;
  std::function<bool(std::uint64_t)> credential;
  std::function<bool(std::string_view)> key;
};

// Why vault.json was not opened, so the user can be told: a damaged file (moved aside, or left
// where it was when that failed), one from a newer version, or one that could not be read.
struct OpenProblem {
  enum class Kind : std::uint8_t { Damaged, Newer, Unreadable };
  Kind kind = Kind::Damaged;
  std::filesystem::path path;  // where the file is now
  bool moved = false;          // a damaged file was moved aside to `path`
  std::string error;           // what failed: the read, or the move of a damaged file (the log's)
  std::uint32_t version = 0;   // of a newer file
  std::error_code code;        // the system's error of that failure, worded where it is shown
  bool operator==(const OpenProblem&) const = default;
};

}  // namespace credentials

class Credentials {
 public:
  using Hooks = credentials::Hooks;

  // Opens vault.json of the data directory: an invalid file is moved aside (never over an
  // earlier one), any other failure leaves it in place; both continue without a vault.
  static Credentials open(std::filesystem::path dir, Hooks hooks = {});
  static Credentials with_vault(std::filesystem::path dir, VaultState state, Hooks hooks = {});
  // The vault state read afresh from disk (after a failed set-up job).
  void reopen();
  // Why the last opening found a file but no vault; kept until a vault is open again.
  const std::optional<credentials::OpenProblem>& open_problem() const { return problem_; }

  // connections.toml could not be read at start: nothing is written or removed for the run.
  void set_connections_unreadable() { connections_unreadable_ = true; }
  bool connections_unreadable() const { return connections_unreadable_; }
  bool forget_unreadable() const { return forget_unreadable_; }
  bool frozen() const { return connections_unreadable_ || forget_unreadable_; }

  bool has_vault() const { return !std::holds_alternative<vault_state::Absent>(vault_); }
  bool lent() const { return std::holds_alternative<vault_state::Lent>(vault_); }
  bool unlocked() const { return open_unlocked() != nullptr; }
  // The open vault, locked or not (for the summary); null when absent or lent.
  const vault::Vault* vault() const;
  const credentials::ForgetList& forget_list() const { return forget_; }

  // The open, unlocked vault unless frozen (logged); null otherwise.
  vault::Vault* entries_mut();

  // Whether saved, without reading the entry (so also when its binding no longer matches).
  credentials::SavedState saved(const config::Connection& c) const;
  credentials::SavedFlags saved_flags(const config::Connection& c) const;
  credentials::SavedFlags credential_flags(std::uint64_t credential) const;
  credentials::SavedState proxy_saved(const config::network::Proxy& p) const;
  // The vault's "conn:" and "cred:" entries.
  std::vector<std::string> saved_ids() const;

  // Read only while the stored binding equals the login's binding now.
  std::optional<base::SecretBytes> saved_secret(const config::Connection& c);
  std::optional<base::SecretBytes> proxy_secret(const config::network::Proxy& p);
  // Without the binding check: copying a connection's secret to a credential.
  std::optional<base::SecretBytes> secret_of(std::string_view id) const;
  credentials::KeyText key_text(std::string_view key_id);

  bool save_credential_secret(const config::Credential& c, const base::SecretBytes& secret);
  bool save_proxy_secret(const config::network::Proxy& p, const base::SecretBytes& secret);

  void remove(std::string_view id);
  void remove_key(std::string_view key_id);

  base::Result<credentials::Imported, credentials::ImportError> import_key(
      const std::filesystem::path& path, const std::vector<config::StoredKey>& stored);
  base::Result<credentials::Imported, credentials::ImportError> import_key_text(
      std::string_view text, std::string_view name, const std::vector<config::StoredKey>& stored);

  // Removes now, or notes the id for the next unlock; false when neither stuck (the shell tells
  // the user the secret may come back).
  bool forget(std::string_view id);
  bool forget_connection(std::uint64_t connection);
  bool forget_credential(std::uint64_t credential);
  bool forget_credential_secret(std::uint64_t credential, bool key);
  bool forget_proxy(const config::network::Proxy& p);
  bool save_forget();

  // After an unlock: removes entries of deleted connections, credentials and keys, and those
  // of the forget list.
  void prune(const credentials::Exists& exists);

  // Deletes the vault and starts over without one. When the vault cannot be deleted nothing
  // else changes either (forgotten secrets must not come back) and the error is returned.
  base::Result<void, vault::Error> clear();

  void touch() { last_use_ = now(); }

  // Logins. The first attempt number of a run is 1; numbers are never reused.
  std::uint64_t track(const config::Connection& c, credentials::Track kind);
  void retrack(std::uint64_t attempt, const config::Connection& c, credentials::Track kind);
  // The connection id when a login that used the saved secret was rejected.
  std::optional<std::uint64_t> ended(std::uint64_t attempt, bool rejected);
  std::optional<credentials::NotRemembered> connected(std::uint64_t attempt);

  bool tick(config::settings::LockAfter lock_after);
  bool lock_if_every_use(config::settings::LockAfter lock_after);
  bool lock();
  bool lock_for_screen();
  std::optional<vault::Vault> lend();
  bool give_back(vault::Vault v);
  // A set-up job is making the vault: no vault until then, and no second set-up. False when a
  // vault exists or is lent already.
  bool begin_setup();
  // What a set-up job makes the vault with: this data directory's device-key store and cost.
  std::unique_ptr<vault::DeviceKeyStore> device_store() const { return hooks_.device_store(dir_); }
  vault::KdfCost create_cost() const { return hooks_.create_cost.value_or(vault::kCreateCost); }

  bool set_form_secret(const config::Connection& c, std::optional<credentials::FormSecret> secret,
                       bool forget_old);
  std::optional<credentials::FormSecret> take_form_secret(const config::Connection& c);

  // Passwords and passphrases the user typed in this run (not to be kept) that a login took,
  // by the login and the question they answer: given again to the same question of the same
  // login, never written anywhere, and all gone once the vault locks. A question whose answers
  // are not kept (a one-time code, a second step) has none here, and keeps none.
  void keep_typed(const ssh::LoginQuestion& question, std::string_view login,
                  base::SecretBytes secret);
  std::optional<base::SecretBytes> typed(const ssh::LoginQuestion& question,
                                         std::string_view login) const;
  void drop_typed(const ssh::LoginQuestion& question, std::string_view login);

  const std::filesystem::path& dir() const { return dir_; }
  std::size_t attempts() const { return attempts_.size(); }

 private:
  Credentials(std::filesystem::path dir, VaultState state, Hooks hooks);

  std::chrono::steady_clock::time_point now() const { return hooks_.clock(); }
  vault::Vault* open_unlocked();
  const vault::Vault* open_unlocked() const;
  std::filesystem::path forget_path() const;
  credentials::SavedState saved_id(const std::string& id) const;
  bool readable(const std::string& id) const;
  // Reads an entry written as binding line, line feed, secret.
  std::optional<base::SecretBytes> read_bound(const std::string& id, std::string_view binding);
  bool write_bound(const std::string& id, std::string_view binding,
                   const base::SecretBytes& secret);
  void unforget(const std::string& id);
  bool pending() const;
  bool lock_open();
  // `vault_` (and `problem_`) from a fresh opening of the file.
  void reopen_state();
  void warn_frozen() const;

  std::filesystem::path dir_;
  VaultState vault_;
  std::optional<credentials::OpenProblem> problem_;
  Hooks hooks_;
  std::chrono::steady_clock::time_point last_use_;
  std::map<std::uint64_t, credentials::Attempt> attempts_;
  // Remember attempts dropped by `tick`, reported when their login ends.
  std::map<std::uint64_t, credentials::NotRemembered> aged_;
  std::map<std::uint64_t, std::pair<credentials::FormFor, credentials::FormSecret>> form_secrets_;
  credentials::ForgetList forget_;
  std::uint64_t next_attempt_ = 0;
  std::map<std::string, base::SecretBytes> typed_;
  bool lock_on_return_ = false;
  bool connections_unreadable_ = false;
  bool forget_unreadable_ = false;
};

}  // namespace tarnwick::session
