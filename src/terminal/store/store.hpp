#pragma once

// The one holder of everything the user connects to by name: the catalogue of saved
// connections (connections.toml), the recent direct connections (quick_connect.toml) and the
// temporary connections quick connect made in this run. It lives on the UI thread; a change is
// made in place, saved and then announced to the observers.
//
// A catalogue that could not be read at start is never written during the run: the program
// works on an empty one in memory and leaves the file for the user to repair.
//
// The user may edit connections.toml while the program runs. Every save reads the file again
// first and, when it changed, applies this run's changes to what is there now; a record changed
// on both sides keeps this run's version and the user is told which.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/connections.hpp"
#include "config/outside_edit.hpp"
#include "config/quick_connect_recent.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::store {

// A connection typed into quick connect, kept for the rest of the run.
struct Temp {
  config::Connection connection;  // its id is a temporary one
  std::string text;               // as typed: the recent entry and, when saved, the name
  bool save = false;              // becomes a saved connection after its first login
};

// What the vault's clean-up asks of the catalogue: whether a saved connection, a login
// credential and a stored key still exist.
struct VaultLookups {
  std::function<bool(std::uint64_t)> connection;
  std::function<bool(std::uint64_t)> credential;
  std::function<bool(std::string_view)> key;
};

class Store {
 public:
  // The first temporary id: saved connections have ids below it (model::TEMP_ID_BASE, which
  // this layer cannot include; the shell checks that the two agree).
  static constexpr std::uint64_t kTempBase = std::uint64_t{1} << 48;

  // Never fails: an unreadable catalogue gives an empty one and the error text.
  static std::unique_ptr<Store> load(std::filesystem::path dir);

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  const config::Connections& connections() const { return connections_; }
  config::Connections& connections() { return connections_; }
  const config::Recent& recent() const { return recent_; }
  config::Recent& recent() { return recent_; }
  const std::vector<Temp>& temps() const { return temps_; }
  Temp* temp(std::uint64_t id);

  // connections.toml could not be read at start; decided once, never cleared.
  bool unreadable() const { return unreadable_; }
  // The last failure to read or write connections.toml, as shown to the user.
  const std::optional<std::string>& file_error() const { return file_error_; }

  // Writes the catalogue, joined first with what changed in the file outside the program.
  // Refused (without writing) while `unreadable`, and while the file as it is now does not
  // read; a failed write is kept as `file_error`, logged and handed to the failure sink. Ok
  // when the file was written.
  base::Result<void, std::string> save();
  // The id a connection, proxy or credential of this run ("connection", "proxy", "credential")
  // has after the last save: a new one moves when the file gained another under its id.
  std::uint64_t saved_id(std::string_view list, std::uint64_t id) const {
    return last_save_.now_id(list, id);
  }
  // Writes the recent list; a failure is logged.
  void save_recent();
  // Where a failed catalogue write is told to the user (a toast); called with the error text.
  void set_on_save_failed(std::function<void(const std::string&)> sink) {
    on_save_failed_ = std::move(sink);
  }
  // Where the records changed both outside and in this run are told (their names): this run's
  // version was kept.
  void set_on_clash(std::function<void(const std::vector<std::string>&)> sink) {
    on_clash_ = std::move(sink);
  }

  // The saved connection with the id, else the temporary one, else null.
  const config::Connection* get(std::uint64_t id) const;
  // The temporary connection that stands for `c`: an earlier one to the same place (protocol,
  // host ignoring ASCII case, port and exact user), whose save flag `save` may switch on, or a
  // new one with the next temporary id. Returns its id.
  std::uint64_t add_temp(config::Connection c, std::string text, bool save);

  // Asks the vault to drop secrets of connections, credentials and keys that are gone; refused
  // with a log line while the catalogue was unreadable, since any id would look gone then.
  void prune_vault(const std::function<void(const VaultLookups&)>& prune) const;

  // Changes the catalogue, saves it and notifies. The result is that of `save`.
  base::Result<void, std::string> change(const std::function<void(config::Connections&)>& edit);

  content::Subscription observe(std::function<void()> fn) {
    return changed_.subscribe([f = std::move(fn)](const int&) { f(); });
  }
  void notify() { changed_.send(0); }

 private:
  explicit Store(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::filesystem::path dir_;
  config::Connections connections_;
  config::outside::Synced<config::Connections> synced_;
  config::outside::Pulled last_save_;
  config::Recent recent_;
  std::vector<Temp> temps_;
  std::optional<std::string> file_error_;
  bool unreadable_ = false;
  std::function<void(const std::string&)> on_save_failed_;
  std::function<void(const std::vector<std::string>&)> on_clash_;
  content::Emitter<int> changed_;
};

}  // namespace tarnwick::store
