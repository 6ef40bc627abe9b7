/*
 * Gives Flows and Services their basic behaviour, the hooks through which the shell reaches its
 * larger flows. Some bodies do nothing or return a neutral answer; others forward to the shell, to
 * the program's optional callbacks or to the free functions of the flows. Connecting passes
 * through here: a ConnectDest is translated and handed to the shell, and the seam hooks take over
 * a pending connection where a password or the vault holds it up. A pending connection that is
 * passed on is moved, so its giver must not use it again.
 */
#include "terminal/app/hooks.hpp"

#include "base/log.hpp"
#include "terminal/app/flows/center_events.hpp"
#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/flows/ssh_import.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/content.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

bool Flows::on_shortcut(Shell&, const QKeyEvent&, WindowId) { return false; }
bool Flows::request_close_window(Shell&, WindowId) { return true; }
// Only attaches the view: unlike ShellFlows, it neither subscribes to its events nor moves the
// focus.
void Flows::add_workspace(Shell& shell, WindowId win,
                          std::unique_ptr<workspace::WorkspaceView> view) {
  shell.attach_workspace(win, std::move(view));
}
void Flows::adopt_workspace(Shell&, WindowId, std::size_t) {}
void Flows::activate_workspace(Shell& shell, WindowId win, std::optional<std::size_t> index) {
  shell.set_active(win, index);
  shell.notify();
}
void Flows::new_workspace(Shell&, WindowId) {}
// Detaches at once without asking, and does not disconnect the tabs' contents as
// ShellFlows::close_workspace does.
void Flows::request_close_workspace(Shell& shell, WindowId win, std::size_t index) {
  shell.detach_workspace(win, index);
  shell.notify();
}
void Flows::rename_workspace(Shell&, WindowId, std::size_t) {}
void Flows::apply_settings(Shell&, WindowId) {}
void Flows::save_layout(Shell&) {}
bool Flows::restore_pending(const Shell&) const { return false; }
void Flows::ask_restore(Shell&, WindowId) {}
void Flows::window_seen(Shell&, WindowId) {}
void Flows::window_forgotten(Shell&, WindowId) {}
// Tries the configured start in turn: the centre, then a saved connection found by its id, and
// otherwise a local terminal. The first two return early, so just one of them opens.
void Flows::open_startup(Shell& shell, WindowId win) {
  using Kind = config::settings::MiniStartup::Kind;
  const auto& startup = shell.settings().mini_startup;
  if (startup.kind == Kind::Center) return shell.services().open_center(shell, win);
  if (startup.kind == Kind::Connection) {
    // A deleted connection falls back to a local terminal without a word.
    if (const auto* c = shell.store().connections().get(startup.id)) {
      return shell.begin_connect(*c, connect::Dest{}, win);
    }
  }
  shell.services().open_local(shell, win);
}
void Flows::show_crashes(Shell& shell, WindowId win) {
  if (const auto& show = shell.program().show_crashes) show(shell, win);
}
void Flows::open_settings(Shell&, WindowId, int) {}
void Flows::toggle_rail(Shell&, WindowId, bool) {}
bool Flows::run_command(Shell&, WindowId, std::string_view) { return false; }

// Runs the edit on a copy and compares, so an edit that changes nothing neither writes the file
// nor notifies. When something did change, the mode is applied before the notification, whether or
// not the save worked.
void Flows::update_setting(Shell& shell, const std::function<void(config::Settings&)>& edit) {
  auto& file = shell.settings_file();
  const config::Settings before = file.settings;
  config::Settings wanted = before;
  edit(wanted);
  if (wanted == before) return;
  if (auto saved = file.save(before, wanted); !saved) {
    // The change still holds for this run.
    log::warn("settings: not saved");
    file.settings = wanted;
  }
  // The comparison is with file.settings and not with wanted, so the line reports what is in force
  // after either outcome of the save.
  log::info("{}", config::settings::change_log_line(
                      "settings", config::settings::changes(before, file.settings)));
  shell.apply_mode();
  shell.notify();
}

bool Services::credentials_tick(config::settings::LockAfter) { return false; }
void Services::refresh_vault_info(Shell& shell) { shell.refresh_vault_info(); }
void Services::release_orphaned(Shell& shell) { shell.release_orphaned(); }
// Ends the reconnecting entries that belong to workspaces of this window; those of other windows
// are left alone.
void Services::reconnect_gone(Shell& shell, WindowId win) {
  const auto* w = shell.find(win);
  if (!w) return;
  // The pairs are collected first and ended in a second loop, because ending a reconnect may
  // change the very table being walked.
  std::vector<std::pair<connect::WorkspaceId, layout::TabId>> leaders;
  for (const auto& [id, entry] : shell.connect_tables().reconnecting) {
    for (const auto& open : w->workspaces) {
      if (open.view && open.view->id() == entry.workspace)
        leaders.push_back({entry.workspace, entry.tab});
    }
  }
  for (const auto& [ws, tab] : leaders) shell.reconnect_ended(ws, tab);
}
void Services::stop_runs_without_session(Shell& shell) { shell.stop_runs_without_session(); }
void Services::run_due(Shell& shell, std::chrono::system_clock::time_point now) {
  shell.run_due(now);
}
QWidget* Services::make_center(Shell& shell, WindowId win) {
  return center_events::make_center(shell, win);
}
void Services::open_quick_connect(Shell& shell, WindowId win) { quick::open(shell, win); }
void Services::open_center(Shell& shell, WindowId win) { center::open(shell, win); }
// Translates the destination of the user interface into that of the connection flow, then starts
// connecting.
void Services::begin_connect(Shell& shell, const config::Connection& connection,
                             const ConnectDest& dest, WindowId win) {
  connect::Dest to;
  // Files come first and need no workspace, as the optional one is passed on as it is. A terminal
  // destination needs one, since it is dereferenced. With neither, as for the empty ConnectDest
  // that mini_target can give, the default Dest goes on.
  if (dest.files) {
    to.v = connect::Dest::Files{dest.folder, dest.place, dest.workspace};
  } else if (dest.workspace) {
    to.v = connect::Dest::Terminal{dest.place, *dest.workspace};
  }
  shell.begin_connect(connection, std::move(to), win);
}
bool Services::seam_begin(Shell&, connect::Pending&, WindowId) { return false; }
void Services::seam_finish_connect(Shell&, connect::Pending&, const ssh::Auth&, connect::Attempt,
                                   WindowId) {}
void Services::seam_jump_login_found(Shell&, connect::Pending&, const ssh::Auth&, connect::Attempt,
                                     WindowId) {}
void Services::seam_start_content(Shell&, connect::Pending&, const std::optional<ssh::Auth>&,
                                  connect::Attempt, WindowId) {}
void Services::seam_login_dropped(Shell&, connect::Pending&) {}
// The id is logged before the move, after which pending holds nothing to rely on. The callback
// turns the connection into the step to run after unlocking.
void Services::seam_open_master(Shell& shell, connect::Pending& pending, WindowId win) {
  // The proxy's saved password is behind the lock: the route is worked out again once the
  // vault is unlocked.
  log::debug("connect: {} waits for the vault to be unlocked", pending.connection.id);
  shell.unlock_for_connect(
      std::move(pending),
      [](connect::Pending p) { return vaults::Then{vaults::then::PrepareRoute{std::move(p)}}; },
      win);
}
// Moves the pending connection into the shell too, so the log line has to stay ahead of the call.
void Services::seam_ask_proxy_password(Shell& shell, connect::Pending& pending,
                                       const config::network::Proxy& proxy, WindowId win) {
  log::debug("connect: {} waits for the password of proxy {}", pending.connection.id, proxy.id);
  shell.ask_proxy_password(std::move(pending), proxy, win);
}
void Services::connect_launched(Shell& shell, connect::Attempt attempt,
                                const config::Connection& connection, const std::string& way) {
  shell.ext().triggers.launched(attempt, connection, way);
}
// Only the workspace and tab are passed on; the attempt and the window play no part here.
void Services::connect_triggers(Shell& shell, connect::WorkspaceId workspace, layout::TabId tab,
                                connect::Attempt, WindowId) {
  shell.connect_triggers(workspace, tab);
}
void Services::seam_reconnect_ended(Shell&, connect::WorkspaceId, layout::TabId) {}
void Services::toggle_lock(Shell&, WindowId) {}
void Services::open_local(Shell&, WindowId) {}
// There is no choice of profiles to offer here, so picking one comes down to opening the local
// terminal.
void Services::pick_local(Shell& shell, WindowId win) { open_local(shell, win); }
content::ContentView Services::local_terminal(Shell&, const std::optional<std::string>&) {
  return {};
}
std::vector<workspace::Profile> Services::offered_profiles(const Shell&) { return {}; }
std::optional<workspace::Profile> Services::find_profile(const Shell&,
                                                         const std::optional<std::string>&) {
  return std::nullopt;
}
// The program may leave this callback unset, and then nothing is started.
void Services::perf_start(Shell& shell, WindowId win) {
  if (const auto& start = shell.program().perf_start) start(shell, win);
}

// Opens nothing and only logs the request, with "(default)" standing in when no profile was named.
void Services::open_local_profile(Shell&, WindowId, const std::optional<ConnectDest>&,
                                  const std::optional<std::string>& profile) {
  log::debug("local terminal {}: no local terminals here", profile.value_or("(default)"));
}
bool Services::forget_connection(std::uint64_t) { return true; }
bool Services::forget_credential(std::uint64_t) { return true; }
void Services::seam_credential_dialog(Shell& shell, std::optional<std::uint64_t> credential,
                                      WindowId win) {
  // Only the credential is filled in; the other two parts of the start are left empty.
  shell.open_credential_dialog(Shell::CredentialStart{credential, std::nullopt, {}}, win);
}

}  // namespace tarnwick::app
