// The Diagnostics page: debug logging, frame times, the log folder and the crash reports.

#include <system_error>

#include <QBoxLayout>

#include "config/location.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/folders.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

QWidget* SettingsDialog::page_diagnostics() {
  const auto base = folders::base_of(file_view_.path);
  const auto logs = folders::logs(base);
  const auto crashes = folders::crashes(base);
  auto open = [this](std::filesystem::path dir) {
    return [this, dir] {
      // Made first, so the file manager has something to show, private as the program makes it
      // itself; a failure is the system's to report when it cannot open the folder.
      (void)config::location::make_private_dirs(dir);
      if (env_.open_path) env_.open_path(dir);
    };
  };
  auto* debug = toggle("debug-log", working_.debug_log,
                       [this] { edit([](config::Settings& s) { s.debug_log = !s.debug_log; }); });
  auto* frames = toggle("frame-stats", working_.frame_stats, [this] {
    edit([](config::Settings& s) { s.frame_stats = !s.frame_stats; });
  });
  auto* icon = new ui::controls::SvgIcon(ui::controls::icon_path("folder"), pal().text_muted, 16);
  auto* path = ui::controls::mono(dialogs::dialog::tilde(logs.string()), pal().text);
  path->setObjectName(QStringLiteral("log-folder"));
  path->set_elide(true);
  auto* open_logs = button("open-logs", ui::Btn::Ghost, str(K::settings_open_folder), open(logs));
  auto* folder_line = line({icon, path, open_logs});
  static_cast<QBoxLayout*>(folder_line->layout())->setStretch(1, 1);
  const std::string n = std::to_string(folders::crash_reports(base));
  auto* open_crashes =
      button("open-crashes", ui::Btn::Ghost, str(K::settings_open_folder), open(crashes));
  return column({heading(str(K::settings_nav_diagnostics), str(K::settings_diagnostics_sub)),
                 card({row(str(K::settings_debug_log), str(K::settings_debug_log_sub), debug),
                       row(str(K::settings_frame_stats), str(K::settings_frame_stats_sub), frames),
                       folder_line,
                       row(str(K::settings_crash_reports),
                           i18n::tf(K::settings_crash_reports_sub, {{"n", n}}), open_crashes)})});
}

}  // namespace tarnwick::settings
