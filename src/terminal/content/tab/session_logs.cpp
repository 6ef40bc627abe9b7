// The tab's side of session logs, and starting one for the application.

#include "terminal/content/tab/session_logs.hpp"

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/session_log.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::tab {

using i18n::Key;
namespace fs = std::filesystem;

fs::path log_dir(const config::Settings& settings, const fs::path& data_dir) {
  std::optional<fs::path> setting;
  // An empty folder setting counts as none, so clearing the field brings back the default folder.
  if (settings.session_log_dir && !settings.session_log_dir->empty())
    setting = fs::path(*settings.session_log_dir);
  return session::session_log::folder(setting, data_dir);
}

void start_log(const std::shared_ptr<TerminalTab>& tab, const std::string& name,
               const config::Settings& settings, const fs::path& data_dir,
               std::function<void(const fs::path&, const std::string&)> failed) {
  // Checked before anything is opened, so a tab that already logs causes no new file. The same
  // check is made again when the answer arrives, as the tab may have changed in between.
  if (!tab || tab->logging()) return;
  auto folder = log_dir(settings, data_dir);
  auto format = session::log_format(settings.session_log_raw, settings.session_log_timestamps);
  auto answer = session::SessionLog::open(folder, name, format);
  auto done = std::make_shared<decltype(failed)>(std::move(failed));
  // The answer comes on the writer thread; the tab takes the log on the UI thread.
  answer.on_ready([weak = std::weak_ptr<TerminalTab>(tab), folder,
                   done](std::optional<session::SessionLog::Opened> result) {
    // The result is put behind a shared pointer so that the posted function stays copyable while
    // the opened log can still be moved out of it.
    auto held = std::make_shared<std::optional<session::SessionLog::Opened>>(std::move(result));
    ui::post_to_ui([weak, folder, done, held] {
      auto& r = *held;
      // Two failures are told apart here: an empty outer value means that the writer gave no
      // answer, an inner one without a log carries the error. Both reach `failed`, even when the
      // tab has closed by then.
      if (!r || !*r) {
        log::info("session log: cannot start in {}: {}", folder.string(),
                  r ? r->error().message() : std::string("the log writer did not answer"));
        const std::string worded =
            r ? model::error_code_text(r->error()) : std::string(i18n::t(Key::log_no_answer));
        if (*done) (*done)(folder, worded);
        return;
      }
      auto log = std::move(**r);
      // Drops the emptied result now instead of with the last copy of the posted function.
      held->reset();
      auto t = weak.lock();
      // A tab that closed meanwhile, or started a log of its own, lets this one go.
      if (!t || t->logging()) {
        (void)log.close();
        return;
      }
      t->start_log(std::move(log));
    });
  });
}

void TerminalTab::start_log(session::SessionLog log) {
  // Runs on the UI thread. The path and the end signal are taken before the log is moved into
  // log_, since the moved-from object can't be asked afterwards.
  auto state = session_state();
  bool connected_now = state && content::connected(*state);
  auto path = log.path();
  auto ended = log.ended();
  log_.reset();  // closes the log it replaces
  log_.emplace(std::move(log), connected_now);
  watch_log_end(std::move(ended), path, false);
  notice(i18n::tf(Key::log_started, {{"file", path.string()}}));
  changed();
}

void TerminalTab::stop_log() {
  if (!log_) return;
  // The log is taken out of its wrapper and log_ emptied before closing, so the tab no longer
  // counts as logging while the file is being finished. A failure of that last step is still
  // shown, because the watch is told that the log is stopping.
  auto log = std::move(*log_).release();
  log_.reset();
  auto path = log.path();
  watch_log_end(log.close(), path, true);
  notice(std::string(i18n::t(Key::log_stopped)));
  changed();
}

std::optional<fs::path> TerminalTab::log_path() const {
  if (!log_) return std::nullopt;
  return log_->log().path();
}

void TerminalTab::log_connected(bool restarted) {
  // Called for each session that comes up, logged or not; without a log there is nothing to mark.
  if (!log_) return;
  log_->connected(i18n::t(restarted ? Key::log_restarted : Key::log_reconnected));
}

void TerminalTab::watch_log_end(session::session_log::Ended ended, fs::path path, bool stopping) {
  ended.on_end(
      [weak = weak_from_this(), path = std::move(path), stopping](const session::LogEnd& end) {
        if (end.ok()) return;
        // The error code is copied out because `end` is just a reference for the length of this
        // call; it is worded later on the UI thread.
        ui::post_to_ui([weak, path, stopping, code = *end.error] {
          const std::string error = model::error_code_text(code);
          auto t = weak.lock();
          if (!t) return;
          if (stopping) {
            t->log_failed(error);
            return;
          }
          // Only the log the tab still writes to: a failure of one stopped since was shown there.
          if (!t->log_ || t->log_->log().path() != path) return;
          // Log replaced: if a.log fails after the tab moved on to b.log, the paths differ and
          // b.log goes on. When they match, log_ is emptied first, so that changed() has the
          // workspace read a tab that no longer logs.
          t->log_.reset();
          t->log_failed(error);
          t->changed();
        });
      });
}

void TerminalTab::log_failed(const std::string& error) {
  notice(i18n::tf(Key::log_failed, {{"error", error}}));
}

}  // namespace tarnwick::content::tab
