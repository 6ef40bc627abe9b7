/*
 * Holds the steps by which a user picks a data folder, and records the choice. Actions store an
 * error or a new step and call changed so the window can redraw. Recording goes through
 * location::choose; the program then restarts rather than carrying on with the new folder.
 */
#include "terminal/first_run.hpp"

#include "base/log.hpp"
#include "config/connections.hpp"
#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/instance.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::first_run {

namespace location = config::location;

std::optional<DataSummary> summarise(const fs::path& dir) {
  if (!location::has_data(dir)) return std::nullopt;
  DataSummary s;
  s.dir = dir;
  // Unreadable parts count 0: the folder can still be used.
  if (auto c = config::Connections::load(dir))
    s.connections = static_cast<unsigned>(c->connections.size());
  std::error_code ec;
  // A missing or unreadable schemes folder sets ec, which ends the loop with the count reached so
  // far; the summary is still returned.
  for (fs::directory_iterator it(dir / "schemes", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".toml") ++s.schemes;
  s.vault = fs::is_regular_file(dir / "vault.json", ec);
  return s;
}

// Only "~" alone or before a slash means home: " ~/data " becomes data under the home folder,
// while "~bob" is an ordinary relative name.
std::optional<fs::path> folder_from_text(std::string_view text) {
  const auto blank = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(blank) - first + 1);
  fs::path p{std::string(text)};
  if (text == "~" || text.starts_with("~/")) {
    if (auto home = location::home_dir())
      p = text.size() > 2 ? *home / std::string(text.substr(2)) : *home;
  }
  if (p.is_relative()) {
    std::error_code ec;
    auto absolute = fs::absolute(p, ec);
    if (!ec) p = absolute;
  }
  return p.lexically_normal();
}

// step_ starts as Welcome, the first alternative of Step; just a Missing result changes that.
FirstRun::FirstRun(const location::Found& found, config::Places places)
    : places_(std::move(places)) {
  if (auto* missing = std::get_if<location::Missing>(&found)) step_ = Missing{missing->dir};
}

void FirstRun::changed() {
  if (on_change) on_change();
}

void FirstRun::set_text(std::string text) {
  text_ = std::move(text);
  check_path();
}

// Old results go first because use_existing acts on summary_, which must not describe a folder
// other than the one now typed. Blank text leaves both empty, so an untouched field shows no
// error.
void FirstRun::check_path() {
  error_.reset();
  summary_.reset();
  if (std::holds_alternative<Existing>(step_)) {
    if (auto dir = typed()) {
      summary_ = summarise(*dir);
      if (!summary_) error_ = std::string(i18n::t(i18n::Key::first_no_data));
    }
  }
  changed();
}

bool FirstRun::portable_free() const {
  return places_.portable && location::portable_free(*places_.portable);
}

std::optional<fs::path> FirstRun::new_dir() const {
  switch (place_) {
    case DataPlace::Default: return places_.default_dir;
    // The portable folder is checked again here, as it may have been taken since the card was
    // chosen.
    case DataPlace::Portable: return portable_free() ? places_.portable : std::nullopt;
    case DataPlace::Other: {
      auto dir = typed();
      if (!dir) return std::nullopt;
      return location::target_in(*dir);
    }
  }
  return std::nullopt;
}

// Clearing the text keeps a folder typed in one step from being taken up by the next; place_ is
// kept.
void FirstRun::go(Step step) {
  step_ = std::move(step);
  error_.reset();
  summary_.reset();
  text_.clear();
  changed();
}

void FirstRun::choose_place(DataPlace place) {
  if (place == DataPlace::Portable && !portable_free()) return;
  place_ = place;
  error_.reset();
  changed();
}

void FirstRun::restart() {
  if (auto started = instance::restart_program(); !started) {
    error_ =
        i18n::tf(i18n::Key::local_start_failed, {{"error", model::os_error_text(started.error())}});
    changed();
    return;
  }
  if (on_quit) on_quit();
}

void FirstRun::use_existing() {
  if (!summary_) return;
  const fs::path dir = summary_->dir;
  if (auto chosen = location::choose(places_, dir); !chosen) {
    error_ = chosen.error().text();
    changed();
    return;
  }
  log::info("first run: data from before at {}", dir.string());
  restart();
}

// The folder is created before it is recorded, so a failure to create it leaves the recorded
// choice as it was. Success leads to Ready, and the restart waits for start.
void FirstRun::make_new() {
  auto dir = new_dir();
  if (!dir) {
    error_ = std::string(i18n::t(i18n::Key::first_pick_folder));
    changed();
    return;
  }
  std::string failure;
  if (auto made = location::make_private_dirs(*dir); !made) {
    failure = made.error().text();
  } else if (auto chosen = location::choose(places_, *dir); !chosen) {
    failure = chosen.error().text();
  }
  if (!failure.empty()) {
    error_ = i18n::tf(i18n::Key::first_make_failed, {{"error", failure}});
    changed();
    return;
  }
  // Writes the commented default settings, so the folder holds data from now on.
  (void)config::SettingsFile::load(*dir);
  log::info("first run: new data at {}", dir->string());
  go(Ready{*dir});
}

void FirstRun::start() { restart(); }

void FirstRun::retry() {
  // Looks the location up afresh, so a folder that has come back, such as on a remounted drive,
  // can be found.
  if (std::holds_alternative<location::Missing>(location::resolve(places_))) {
    error_ = std::string(i18n::t(i18n::Key::first_still_missing));
    changed();
    return;
  }
  restart();
}

}  // namespace tarnwick::first_run
