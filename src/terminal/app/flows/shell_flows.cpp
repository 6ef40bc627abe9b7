#include "terminal/app/flows/shell_flows.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>

#include "base/log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/schemes.hpp"
#include "terminal/app/flows/settings_watch.hpp"
#include "terminal/commands/key_gate.hpp"
#include "terminal/content/web/web_tab.hpp"
#include "terminal/schemes/renames.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::app {

using commands::Cmd;

ShellFlows::ShellFlows(Shell& shell, Options options) : options_(options) {
  if (options_.open_url) content::web::set_opener(options_.open_url);
  auto weak = shell.weak();
  watch_ =
      std::make_unique<SettingsWatch>(shell.settings_file().path, options_.settings_check, [weak] {
        auto s = weak.lock();
        if (!s) return;
        if (auto* f = dynamic_cast<ShellFlows*>(&s->flows())) f->check_settings_file(*s);
      });
}

ShellFlows::~ShellFlows() = default;

ShellFlows& install_flows(Shell& shell, ShellFlows::Options options) {
  // Without a maker of its own, a workspace's request for a local terminal (a split, a new
  // terminal of the same profile) is served by the program's local services.
  if (!options.local_terminal) {
    options.local_terminal = [weak = shell.weak()](const std::optional<std::string>& profile) {
      auto s = weak.lock();
      return s ? s->services().local_terminal(*s, profile) : content::ContentView{};
    };
  }
  auto flows = std::make_unique<ShellFlows>(shell, options);
  auto& ref = *flows;
  shell.set_flows(std::move(flows));
  // What the file held at start that the program does not follow is told once now.
  ref.report_file_problems(shell);
  shell.tell_vault_problem();
  return ref;
}

// ---- commands ----

bool ShellFlows::on_shortcut(Shell& shell, const QKeyEvent& key, WindowId win) {
  return shortcut(shell, commands::keystroke_of(key), commands::printed(key), win);
}

bool ShellFlows::shortcut(Shell& shell, const commands::Keystroke& stroke,
                          const std::string& printed, WindowId win) {
  const Cmd cmd = commands::bound(shell.settings().keys, stroke);
  if (cmd == Cmd::None) return false;
  // While a dialog is up the key is the dialog's.
  if (shell.has_modal(win)) return false;
  const bool answer = run(shell, cmd, win);
  log::debug("shortcut {} \u2192 {}: {}", printed, commands::debug_name(cmd), answer);
  return answer;
}

bool ShellFlows::run_command(Shell& shell, WindowId win, std::string_view id) {
  const auto* row = commands::find(id);
  if (!row) return false;
  return run(shell, row->cmd, win);
}

bool ShellFlows::run(Shell& shell, Cmd cmd, WindowId win) {
  Win* w = shell.find(win);
  switch (cmd) {
    case Cmd::NewLocalTerminal: shell.services().open_local(shell, win); return true;
    case Cmd::PickLocalTerminal: shell.services().pick_local(shell, win); return true;
    case Cmd::NextWorkspace: return step_workspace(shell, win, 1);
    case Cmd::PrevWorkspace: return step_workspace(shell, win, -1);
    case Cmd::ConnectionCenter:
      if (!w) return true;
      if (w->mini()) {
        shell.services().open_center(shell, win);
      } else {
        shell.set_active(win, std::nullopt);
        shell.notify();
      }
      return true;
    case Cmd::CloseWorkspace:
      if (!w || !w->active || *w->active >= w->workspaces.size()) return false;
      request_close_workspace(shell, win, *w->active);
      return true;
    case Cmd::QuickConnect: shell.services().open_quick_connect(shell, win); return true;
    case Cmd::Settings: open_settings(shell, win, 0); return true;
    case Cmd::LockVault:
      if (!shell.services().vault_unlocked() || !shell.services().lock_vault()) return false;
      log::info("vault locked");
      shell.services().refresh_vault_info(shell);
      return true;
    case Cmd::NewWindow: shell.open_new_window(); return true;
    case Cmd::Fullscreen:
      // Only the full-screen state flips: a maximised window comes back maximised.
      if (w && w->handle)
        w->handle->setWindowState(w->handle->windowState() ^ Qt::WindowFullScreen);
      return true;
    case Cmd::ToggleMini:
      shell.set_mode(shell.settings().mode == config::settings::UiMode::Mini
                         ? config::settings::UiMode::Workbench
                         : config::settings::UiMode::Mini);
      return true;
    case Cmd::ToggleLeftRail:
    case Cmd::ToggleRightRail: toggle_rail(shell, win, cmd == Cmd::ToggleLeftRail); return true;
    default: return run_in_workspace(shell, cmd, win);
  }
}

bool ShellFlows::run_in_workspace(Shell& shell, Cmd cmd, WindowId win) {
  auto inner = commands::for_workspace(cmd);
  if (!inner) return false;
  const Win* w = shell.find(win);
  if (!w) return false;
  auto* view = w->active_view();
  if (!view) return false;
  return view->run_command(*inner);
}

// ---- settings ----

namespace {

void log_changes(std::string_view context, const config::Settings& old,
                 const config::Settings& now) {
  log::info("{}", config::settings::change_log_line(context, config::settings::changes(old, now)));
}

}  // namespace

void ShellFlows::update_setting(Shell& shell, const std::function<void(config::Settings&)>& edit) {
  const config::Settings before = shell.settings();
  config::Settings wanted = before;
  edit(wanted);
  save_and_apply(shell, before, wanted, std::nullopt);
}

void ShellFlows::save_and_apply(Shell& shell, const config::Settings& before,
                                const config::Settings& wanted, std::optional<WindowId> win) {
  auto& file = shell.settings_file();
  if (auto saved = file.save(before, wanted); saved) {
    log_changes("settings saved", before, file.settings);
  } else {
    log::error("settings.toml: {}", saved.error().text());
    // The change holds for this run; the next successful save writes it too.
    file.settings = wanted;
  }
  auto target = win ? win : shell.front_window();
  if (target) apply_settings(shell, *target);
}

void ShellFlows::toggle_rail(Shell& shell, WindowId, bool left) {
  update_setting(shell, [left](config::Settings& s) {
    if (left)
      s.rail.show_left = !s.rail.show_left;
    else
      s.rail.show_right = !s.rail.show_right;
  });
}

void ShellFlows::scheme_renamed(Shell& shell, std::string_view old_name,
                                const std::optional<std::string>& new_name, WindowId win) {
  const config::Settings before = shell.settings();
  if (auto after = ::tarnwick::schemes::renamed(before, old_name, new_name)) {
    save_and_apply(shell, before, *after, win);
  }
  // An open dialog's working copy follows too, or its next Save would bring the old name back.
  if (auto dialog = settings_dialog(shell)) dialog->scheme_renamed(old_name, new_name);
}

void ShellFlows::check_settings_file(Shell& shell) {
  auto& file = shell.settings_file();
  if (!file.changed_on_disk()) return;
  const config::Settings old = file.settings;
  // A file that does not read keeps the settings as they were; its diagnostics are kept.
  if (file.reload()) log_changes("settings.toml changed on disk", old, file.settings);
  // An open dialog shows the file as it is now; its working copy and baseline stay.
  if (auto dialog = settings_dialog(shell)) dialog->set_file_view(settings::FileView::of(file));
  report_file_problems(shell);
  shell.with_front_window([](Shell& s, WindowId win) {
    if (auto* f = dynamic_cast<ShellFlows*>(&s.flows())) f->apply_settings(s, win);
  });
}

}  // namespace tarnwick::app
