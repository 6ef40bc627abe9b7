// The Terminal basics page (scrollback and the session-log card) and the Program permissions
// page.

#include <system_error>

#include <QLineEdit>

#include "config/location.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::LocalCopy;
using config::settings::RemoteCopy;

QWidget* SettingsDialog::page_terminal() {
  std::vector<QWidget*> parts;
  // Shown and hidden in place while the user types, so the box keeps the keyboard.
  auto* bad = ui::controls::small(str(K::settings_scrollback_bad), pal().danger);
  bad->setObjectName(QStringLiteral("scrollback-bad"));
  scrollback_bad_line_ = bad;
  parts.push_back(bad);
  keep(scrollback_input_);
  auto* box = ui::controls::input_box(scrollback_input_, false);
  box->setFixedSize(110, 28);
  scrollback_input_->show();
  parts.push_back(box);
  parts.push_back(ui::controls::label(str(K::settings_lines), pal().text_muted));
  auto* page = column({heading(str(K::settings_nav_terminal), str(K::settings_terminal_sub)),
                       card({row(str(K::settings_scrollback), std::nullopt, line(parts))}),
                       session_log_card()});
  bad->setVisible(scrollback_bad_);
  return page;
}

QWidget* SettingsDialog::session_log_card() {
  const std::filesystem::path shown = working_.session_log_dir
                                          ? std::filesystem::path(*working_.session_log_dir)
                                          : store_->dir() / "session-logs";
  auto* folder = ui::controls::mono(shown.string(), pal().text);
  folder->setObjectName(QStringLiteral("log-dir"));
  folder->set_elide(true);
  folder->setMaximumWidth(260);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto* pick = button("log-dir-pick", ui::Btn::Secondary, str(K::settings_log_pick), [weak] {
    auto d = weak.lock();
    if (!d || !d->env_.pick_folder) return;
    d->env_.pick_folder([weak](std::optional<std::filesystem::path> chosen) {
      // Cancelled, or the dialog went while the picker was up: nothing changes.
      auto d = weak.lock();
      if (!d || !chosen || chosen->empty()) return;
      d->edit([&](config::Settings& s) { s.session_log_dir = *chosen; });
    });
  });
  QWidget* reset = nullptr;
  if (working_.session_log_dir) {
    reset = button("log-dir-default", ui::Btn::Ghost, str(K::settings_log_default),
                   [this] { edit([](config::Settings& s) { s.session_log_dir.reset(); }); });
  }
  // The folder shown is opened, also one chosen but not yet saved.
  auto* open = button("log-dir-open", ui::Btn::Ghost, str(K::settings_log_open), [this, shown] {
    // Session logs hold what was typed and shown: the folder is the user's alone.
    (void)config::location::make_private_dirs(shown);
    if (env_.open_path) env_.open_path(shown);
  });
  // The two switches exclude each other: a line of a log is either text with its time or the
  // raw bytes, which have no lines to put a time on.
  auto* stamps = toggle("log-timestamps", working_.session_log_timestamps, [this] {
    edit([](config::Settings& s) {
      s.session_log_timestamps = !s.session_log_timestamps;
      if (s.session_log_timestamps) s.session_log_raw = false;
    });
  });
  auto* raw = toggle("log-raw", working_.session_log_raw, [this] {
    edit([](config::Settings& s) {
      s.session_log_raw = !s.session_log_raw;
      if (s.session_log_raw) s.session_log_timestamps = false;
    });
  });
  return card({row(str(K::settings_log_dir), str(K::settings_log_dir_hint),
                   line({folder, pick, reset, open})),
               row(str(K::settings_log_timestamps), str(K::settings_log_timestamps_hint), stamps),
               row(str(K::settings_log_raw), str(K::settings_log_raw_hint), raw)});
}

QWidget* SettingsDialog::page_programs() {
  auto* colors = toggle("program-colors", working_.terminal.program_colors, [this] {
    edit([](config::Settings& s) { s.terminal.program_colors = !s.terminal.program_colors; });
  });
  auto* remote = segmented(
      "remote-copy",
      {str(K::settings_remote_copy_off), str(K::settings_remote_copy_ask),
       str(K::settings_remote_copy_allow)},
      static_cast<std::size_t>(working_.terminal.remote_copy), [this](std::size_t i) {
        edit([i](config::Settings& s) { s.terminal.remote_copy = static_cast<RemoteCopy>(i); });
      });
  QWidget* local = nullptr;
  if (working_.terminal.remote_copy == RemoteCopy::Ask) {
    const auto grants = copy_grants();
    std::vector<std::string> labels;
    std::size_t selected = 0;
    for (std::size_t i = 0; i < grants.size(); ++i) {
      labels.push_back(grants[i].second);
      if (grants[i].first == working_.terminal.remote_copy_local) selected = i;
    }
    local =
        row(str(K::settings_remote_copy_local), str(K::settings_remote_copy_local_sub),
            segmented("remote-copy-local", labels, selected, [this, grants](std::size_t i) {
              edit([&](config::Settings& s) { s.terminal.remote_copy_local = grants[i].first; });
            }));
  }
  return column(
      {heading(str(K::settings_nav_programs), str(K::settings_programs_sub)),
       card({row(str(K::settings_program_colors), str(K::settings_program_colors_sub), colors),
             row(str(K::settings_remote_copy), str(K::settings_remote_copy_sub), remote), local})});
}

}  // namespace tarnwick::settings
