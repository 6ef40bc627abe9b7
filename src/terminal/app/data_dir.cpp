// The settings dialog's change of the data directory: recorded for the next start through the
// pointer file, then the restart question.

#include <cerrno>

#include "base/log.hpp"
#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::app {

void Shell::data_dir_action(const DataDirRequest& request, WindowId win) {
  const auto places = config::Places::current();
  const std::string dir = request.dir.string();
  const bool move = request.kind == DataDirRequest::Kind::Move;
  auto recorded = move ? config::location::plan_move(places, config::config_dir(), request.dir)
                       : config::location::choose(places, request.dir);
  if (!recorded) {
    log::error("changing the data directory: {}", recorded.error().text());
    error(win, std::string(i18n::t(i18n::Key::data_title)),
          i18n::tf(i18n::Key::data_failed, {{"error", model::io_error_text(recorded.error())}}));
    return;
  }
  log::info("data directory changes at the next start");
  auto question =
      dialogs::Confirm(std::string(i18n::t(i18n::Key::data_restart_title)))
          .subtitle(i18n::tf(move ? i18n::Key::data_restart_move : i18n::Key::data_restart_use,
                             {{"dir", dir}}))
          .accept("restart", std::string(i18n::t(i18n::Key::data_restart_now)), ui::Btn::Primary);
  confirm(win, std::move(question), [](Shell& shell, const dialogs::ConfirmEvent& e, WindowId at) {
    // Declined or dismissed: the recorded change waits for the next start.
    if (!std::holds_alternative<dialogs::confirm::Accept>(e)) return;
    shell.flows().save_layout(shell);
    const auto& restart = shell.program().restart;
    auto started = restart ? restart() : base::Result<void, int>(base::err(ENOENT));
    if (!started) {
      // Quitting now would leave the user with no program and no word why.
      shell.error(at, std::string(i18n::t(i18n::Key::data_restart_title)),
                  i18n::tf(i18n::Key::local_start_failed,
                           {{"error", model::os_error_text(started.error())}}));
      return;
    }
    shell.options_.quit();
  });
}

}  // namespace tarnwick::app
