/*
 * Keeps two views of the catalogue: connections_, which callers edit in place, and synced_, which
 * load() takes from the file and save() passes to push() so that edits made outside can be told
 * from this run's. An edit goes through change(), which runs it on connections_, calls save() and
 * then notifies. If load() could not read the file it sets unreadable_, and both save() and
 * prune_vault() stop at that flag. Temporary connections sit in temps_ and never enter the
 * catalogue here.
 */
#include "terminal/store/store.hpp"

#include "base/log.hpp"
#include "config/catalogue_io.hpp"
#include "config/connection_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::store {

std::unique_ptr<Store> Store::load(std::filesystem::path dir) {
  std::unique_ptr<Store> s(new Store(std::move(dir)));
  s->recent_ = config::Recent::load(s->dir_);
  auto loaded = config::outside::load(s->dir_ / config::Connections::kFileName,
                                      config::catalogue_io::kCatalogueLimit, config::Connections{});
  if (loaded) {
    // Copied before the next line moves `loaded` away; the working copy and the synced state start
    // out equal.
    s->connections_ = loaded->base;
    s->synced_ = std::move(*loaded);
    return s;
  }
  log::error("connections.toml could not be read ({}: {}); it will not be written this run",
             (s->dir_ / config::Connections::kFileName).string(), loaded.error().text());
  s->connections_ = config::Connections{};
  s->file_error_ =
      i18n::tf(i18n::Key::center_unreadable, {{"error", model::error_text(loaded.error())}});
  s->unreadable_ = true;
  return s;
}

// The pointer leads into a vector that add_temp() may grow, so it must not be held across that
// call.
Temp* Store::temp(std::uint64_t id) {
  for (auto& t : temps_) {
    if (t.connection.id == id) return &t;
  }
  return nullptr;
}

base::Result<void, std::string> Store::save() {
  if (unreadable_) {
    log::warn("connections.toml: not saved, it could not be read at start");
    return base::Err(std::string("connections.toml could not be read at start"));
  }
  auto saved = config::outside::push(synced_, connections_, dir_ / config::Connections::kFileName,
                                     config::catalogue_io::kCatalogueLimit);
  if (saved) {
    file_error_.reset();
    if (saved->changed) {
      log::info("connections.toml changed on disk; this run's changes were applied to it");
      if (!saved->clashes.empty()) {
        log::warn("connections.toml: {} records changed on disk and here; this run's were kept",
                  saved->clashes.size());
        if (on_clash_) on_clash_(saved->clashes);
      }
    }
    // Moved only after the clashes were read above; saved_id() answers from it.
    last_save_ = std::move(*saved);
    return base::Ok{};
  }
  // Forgets the id moves of the save before, so saved_id() does not answer from them after a
  // failure.
  last_save_ = {};
  std::string text = "connections.toml: " + model::error_text(saved.error());
  // The centre shows the text, but it is often not on screen: the log and a toast say it too.
  log::error("connections.toml: {}", saved.error().text());
  // Set before the sink runs, so a sink that asks file_error() finds the same text.
  file_error_ = text;
  if (on_save_failed_) on_save_failed_(text);
  return base::Err(std::move(text));
}

void Store::save_recent() {
  if (auto saved = recent_.save(dir_); !saved) {
    log::warn("quick_connect.toml: {}", saved.error().text());
  }
}

const config::Connection* Store::get(std::uint64_t id) const {
  if (const auto* c = connections_.get(id)) return c;
  for (const auto& t : temps_) {
    if (t.connection.id == id) return &t.connection;
  }
  return nullptr;
}

std::uint64_t Store::add_temp(config::Connection c, std::string text, bool save) {
  for (auto& t : temps_) {
    const auto& o = t.connection;
    // The protocol counts: "telnet://bob@h:22" and "bob@h:22" are two different places.
    if (o.protocol.index() == c.protocol.index() && config::text::ascii_iequal(o.host, c.host) &&
        o.port == c.port && o.user == c.user) {
      if (save) t.save = true;
      return o.id;
    }
  }
  // Ids stay unique because entries are only appended: with three in the list the next one gets
  // kTempBase + 3.
  c.id = kTempBase + temps_.size();
  const std::uint64_t id = c.id;
  temps_.push_back(Temp{std::move(c), std::move(text), save});
  return id;
}

void Store::prune_vault(const std::function<void(const VaultLookups&)>& prune) const {
  if (unreadable_) {
    log::warn("vault: not cleaned up, the connection list could not be read");
    return;
  }
  if (!prune) return;
  // The lookups hold `this` and read the catalogue at the time of each call, so they must not
  // outlive the store. Temporary ids are not looked up.
  VaultLookups lookups{
      [this](std::uint64_t id) { return connections_.get(id) != nullptr; },
      [this](std::uint64_t id) { return connections_.credential(id) != nullptr; },
      [this](std::string_view id) { return connections_.key(id) != nullptr; },
  };
  prune(lookups);
}

base::Result<void, std::string> Store::change(
    const std::function<void(config::Connections&)>& edit) {
  edit(connections_);
  auto saved = save();
  // Sent after a failed save too, since the edit stays in memory and observers must show it.
  notify();
  return saved;
}

}  // namespace tarnwick::store
