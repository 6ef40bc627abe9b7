#pragma once

// The one snippet library of a run: the value every snippets tab shows and edits, where it is
// saved, why it may not be written any more, and the values last sent for each snippet. Every
// change goes through `change`, which saves snippets.toml at once and then tells the observers.
// The save first reads the file again: what the user changed in it outside the program stays,
// with this run's change applied to it.
// The shell makes it at start and holds it; tabs share it. UI thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/outside_edit.hpp"
#include "config/snippets.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::content::snippets {

// Variable name to the value last sent, per snippet id.
using Values = std::map<std::string, std::string>;

class Library {
 public:
  // Never fails: a file that cannot be read leaves the examples shown and the library refusing
  // every edit, with `error` saying why.
  static std::shared_ptr<Library> load(std::filesystem::path dir);

  const config::Snippets& snippets() const { return snippets_; }
  const std::filesystem::path& dir() const { return dir_; }
  // "snippets.toml: " and the reason, after a failed load or save; edits are refused while set,
  // except after a save refused because the file as changed outside did not read.
  const std::optional<std::string>& error() const { return error_; }

  // Applies `edit`, saves and notifies; false, with nothing changed, saved or notified, while
  // `error` is set. A failed save keeps the edit in memory and sets `error`; a save refused
  // because the file as changed outside does not read sets it only until a save succeeds.
  bool change(const std::function<void(config::Snippets&)>& edit);
  // The id a snippet ("snippet") or group ("group") of this run has after the last save.
  std::uint64_t saved_id(std::string_view list, std::uint64_t id) const {
    return last_save_.now_id(list, id);
  }
  // Where the entries changed both outside and in this run are told (their names).
  void set_on_clash(std::function<void(const std::vector<std::string>&)> sink) {
    on_clash_ = std::move(sink);
  }

  // Remembered for the run only: neither saved nor notified.
  const Values* values(std::uint64_t snippet_id) const;
  void remember(std::uint64_t snippet_id, Values values);

  // Called after every change that was applied (also when its save failed).
  Subscription observe(std::function<void()> fn);

 private:
  Library(config::outside::Synced<config::Snippets> synced, std::filesystem::path dir,
          std::optional<std::string> error);

  config::Snippets snippets_;
  config::outside::Synced<config::Snippets> synced_;
  config::outside::Pulled last_save_;
  // The error came from the file as changed outside, not from the load: a later save may mend.
  bool passing_error_ = false;
  std::function<void(const std::vector<std::string>&)> on_clash_;
  std::filesystem::path dir_;
  std::optional<std::string> error_;
  std::map<std::uint64_t, Values> values_;
  struct Changed {};
  Emitter<Changed> changed_;
};

}  // namespace tarnwick::content::snippets
