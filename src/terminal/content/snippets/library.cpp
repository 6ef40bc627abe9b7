/*
 * Holds the snippets in memory and writes every edit through to snippets.toml. load() starts from
 * the file or, when that fails, from the examples with an error that makes change() refuse edits.
 * Otherwise change() edits the copy in memory, pushes it against the last synced state and then
 * tells the observers, whether or not the save worked.
 */
#include "terminal/content/snippets/library.hpp"

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::content::snippets {

namespace {

config::Snippets::ExampleNames example_names() {
  using i18n::Key;
  return {std::string(i18n::t(Key::snippets_example_group)),
          std::string(i18n::t(Key::snippets_example_disk)),
          std::string(i18n::t(Key::snippets_example_memory)),
          std::string(i18n::t(Key::snippets_example_log))};
}

// The reason as the panel shows it; the log keeps the English.
std::string failure(const config::Error& e) {
  log::error("snippets.toml: {}", e.text());
  return "snippets.toml: " + model::error_text(e);
}

}  // namespace

// snippets_ copies the base before synced_ moves it away. Members are initialised in the order the
// class declares them, so snippets_ has to be declared first.
Library::Library(config::outside::Synced<config::Snippets> synced, std::filesystem::path dir,
                 std::optional<std::string> error)
    : snippets_(synced.base),
      synced_(std::move(synced)),
      dir_(std::move(dir)),
      error_(std::move(error)) {}

std::shared_ptr<Library> Library::load(std::filesystem::path dir) {
  auto loaded = config::outside::load(config::Snippets::path(dir), config::Snippets::kMaxBytes,
                                      config::Snippets::examples(example_names()));
  if (loaded) {
    return std::shared_ptr<Library>(new Library(std::move(*loaded), std::move(dir), std::nullopt));
  }
  // The file stays as it is for the whole run: what it holds may be the user's work.
  std::string text = failure(loaded.error());
  return std::shared_ptr<Library>(
      new Library({config::Snippets::examples(example_names()), std::nullopt}, std::move(dir),
                  std::move(text)));
}

// True means the edit ran, not that it was saved: a failed save leaves its text in error_. False
// means the edit was never called.
bool Library::change(const std::function<void(config::Snippets&)>& edit) {
  // A passing error lets the edit through, and the next save that succeeds clears it.
  if (error_ && !passing_error_) return false;
  edit(snippets_);
  auto saved = config::outside::push(synced_, snippets_, config::Snippets::path(dir_),
                                     config::Snippets::kMaxBytes);
  if (saved) {
    if (passing_error_) error_.reset();
    passing_error_ = false;
    if (saved->changed)
      log::info("snippets.toml changed on disk; this run's change was applied to it");
    // The clashes are read before the next line moves the result away.
    if (!saved->clashes.empty() && on_clash_) on_clash_(saved->clashes);
    last_save_ = std::move(*saved);
  } else {
    error_ = failure(saved.error());
    // A file that does not read now was changed outside: once mended, saving goes on.
    passing_error_ = saved.error().kind != config::Error::Kind::Io;
    last_save_ = {};
  }
  changed_.send(Changed{});
  return true;
}

// Null when nothing was remembered for the snippet. The pointer leads into the map, so a later
// remember() for the same id changes what it shows.
const Values* Library::values(std::uint64_t snippet_id) const {
  auto it = values_.find(snippet_id);
  return it == values_.end() ? nullptr : &it->second;
}

// Replaces earlier values and stays in memory: nothing is saved and no observer is told.
void Library::remember(std::uint64_t snippet_id, Values values) {
  values_[snippet_id] = std::move(values);
}

Subscription Library::observe(std::function<void()> fn) {
  return changed_.subscribe([fn = std::move(fn)](const Changed&) { fn(); });
}

}  // namespace tarnwick::content::snippets
