#pragma once

// The seams through which the shell's core reaches the flows built beside it (commands, workspace
// handling, closing, restore, settings) and the subsystems that are not part of this program yet
// (vault, reconnect bookkeeping, extensions, connection centre). Every method has a harmless
// default, so a shell without them still opens, draws and closes windows.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/connection.hpp"
#include "config/settings.hpp"
#include "ssh/attempt.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/app/win.hpp"
#include "terminal/workspace/place.hpp"

class QKeyEvent;
class QWidget;

namespace tarnwick::workspace {
class WorkspaceView;
struct Profile;
}  // namespace tarnwick::workspace

namespace tarnwick::content {
class ContentView;
}

namespace tarnwick::session {
class Credentials;
}

namespace tarnwick::dialogs::connection_form {
struct ConnectScript;
}

namespace tarnwick::app {

class Shell;

// Installed by the flows with `Shell::set_flows`. Each method runs on the UI thread with the shell
// at hand; `win` is a registered window unless said otherwise.
class Flows {
 public:
  virtual ~Flows() = default;

  // A key pressed anywhere in the window, before the focused widget sees it. True stops it there.
  virtual bool on_shortcut(Shell& shell, const QKeyEvent& key, WindowId win);
  // The window system asks to close the window; true lets it close now. May put a question on
  // the window's modal stack and answer false.
  virtual bool request_close_window(Shell& shell, WindowId win);
  // Adds a workspace to a window and makes it active; the default only attaches it.
  virtual void add_workspace(Shell& shell, WindowId win,
                             std::unique_ptr<workspace::WorkspaceView> view);
  // A workspace moved here from another window (with its widget): subscribe to it again,
  // bound to this window. Its old subscriptions have ended.
  virtual void adopt_workspace(Shell& shell, WindowId win, std::size_t index);
  // Makes the workspace at `index` (or the connection centre for none) the shown one.
  virtual void activate_workspace(Shell& shell, WindowId win, std::optional<std::size_t> index);
  // The title bar's "+" and close buttons and a double click on a workspace tab.
  virtual void new_workspace(Shell& shell, WindowId win);
  virtual void request_close_workspace(Shell& shell, WindowId win, std::size_t index);
  virtual void rename_workspace(Shell& shell, WindowId win, std::size_t index);
  // The title bar's name editor ended (Enter or focus loss: `commit`; Escape: not) for the edit
  // with `serial` (`Renaming::serial`).
  virtual void end_rename(Shell& shell, WindowId win, std::uint64_t serial, const std::string& text,
                          bool commit);
  // Applies the current settings to one window (its look and background).
  virtual void apply_settings(Shell& shell, WindowId win);
  // Writes the layout when something changed (and at once when `now`).
  virtual void save_layout(Shell& shell);
  // Restore bookkeeping: a record waits for the user's answer; its question for `win`; where a
  // window is; a closed window's placement is forgotten.
  virtual bool restore_pending(const Shell& shell) const;
  virtual void ask_restore(Shell& shell, WindowId win);
  virtual void window_seen(Shell& shell, WindowId win);
  virtual void window_forgotten(Shell& shell, WindowId win);
  // The start content of an empty mini window; the crash reports of earlier runs.
  virtual void open_startup(Shell& shell, WindowId win);
  virtual void show_crashes(Shell& shell, WindowId win);
  // Settings dialog on a page (0 general, 7 toolbars and title bar, 14 proxies).
  virtual void open_settings(Shell& shell, WindowId win, int page);
  virtual void toggle_rail(Shell& shell, WindowId win, bool left);
  // Runs a command by its id from a menu; false when the id is unknown here.
  virtual bool run_command(Shell& shell, WindowId win, std::string_view id);
  // Changes one setting for the whole program: saves settings.toml, logs the change and applies
  // it. The default saves and then brings the windows to the configured mode.
  virtual void update_setting(Shell& shell, const std::function<void(config::Settings&)>& edit);
};

// Where a connect opens its tab: at `place` in the window's workspace with the id `workspace`,
// or, without one, in a new workspace of the window; a files tab instead of a terminal when
// `files` is set.
struct ConnectDest {
  std::optional<std::uint64_t> workspace;
  workspace::Place place = workspace::Place::right_column();
  bool files = false;
  // The folder a files tab opens first (a restored quick-connect files tab's).
  std::optional<std::string> folder;
};

// The parts of the program above the shell that it calls: the program's entry installs them with
// `Shell::set_program`. Each may be empty (tests and tools that make a shell of their own), which
// leaves that step out.
struct Program {
  // The crash reports of earlier runs, shown in the window.
  std::function<void(Shell&, WindowId)> show_crashes;
  // The performance watch of the first window.
  std::function<void(Shell&, WindowId)> perf_start;
  // Logging and the frame statistics follow the settings.
  std::function<void(const config::Settings&)> apply_diagnostics;
  // Starts a new copy of the program; the caller quits once it has started.
  // The system's error (an errno) when the program could not be started again.
  std::function<base::Result<void, int>()> restart;
};

// Whether the secret broker has a vault, and where it is now.
enum class VaultPresence : std::uint8_t { None, Held, Lent };

// Services of subsystems outside the shell. Empty until those subsystems exist.
class Services {
 public:
  virtual ~Services() = default;

  // The vault's idle lock; true when it locked or cleared something.
  virtual bool credentials_tick(config::settings::LockAfter lock_after);
  virtual VaultPresence vault_presence() const { return VaultPresence::None; }
  virtual bool vault_unlocked() const { return false; }
  // The program's secret broker; null in a shell without one.
  virtual session::Credentials* credentials() { return nullptr; }
  // The title bar's lock item: locks an unlocked vault, asks for the password of a locked one.
  virtual void toggle_lock(Shell& shell, WindowId win);
  // Locks the vault; true when something was locked.
  virtual bool lock_vault() { return false; }
  virtual void refresh_vault_info(Shell& shell);
  // Drops reconnect state of tabs that are gone and retries the failed ones that are left.
  virtual void release_orphaned(Shell& shell);
  // Ends pending reconnects of the tabs of a closing window.
  virtual void reconnect_gone(Shell& shell, WindowId win);
  virtual void stop_runs_without_session(Shell& shell);
  virtual void run_due(Shell& shell, std::chrono::system_clock::time_point now);
  // The connection centre of a window, reporting to `Shell::on_center_event`.
  virtual QWidget* make_center(Shell& shell, WindowId win);
  // The quick-connect dialog and the connection centre as a dialog.
  virtual void open_quick_connect(Shell& shell, WindowId win);
  virtual void open_center(Shell& shell, WindowId win);
  // Starts connecting a saved or temporary connection (a copy) and opens its terminal at `dest`
  // once connected. The connect flows fill it; the default only logs the request.
  virtual void begin_connect(Shell& shell, const config::Connection& connection,
                             const ConnectDest& dest, WindowId win);
  // The connect steps of the shell report here before they act, so a fixture can watch them or
  // (taking the pending connect) drive them itself: `seam_begin` answers true when it took the
  // connect. The defaults do nothing.
  virtual bool seam_begin(Shell& shell, connect::Pending& pending, WindowId win);
  virtual void seam_finish_connect(Shell& shell, connect::Pending& pending, const ssh::Auth& auth,
                                   connect::Attempt attempt, WindowId win);
  virtual void seam_jump_login_found(Shell& shell, connect::Pending& pending, const ssh::Auth& auth,
                                     connect::Attempt attempt, WindowId win);
  virtual void seam_start_content(Shell& shell, connect::Pending& pending,
                                  const std::optional<ssh::Auth>& auth, connect::Attempt attempt,
                                  WindowId win);
  virtual void seam_login_dropped(Shell& shell, connect::Pending& pending);
  // Steps of the vault flows and the connection form that a connect calls on the way: the
  // master-password prompt before a locked vault is read (the connect goes on when it is
  // unlocked), the proxy password question, and the proxy form of the settings.
  virtual void seam_open_master(Shell& shell, connect::Pending& pending, WindowId win);
  virtual void seam_ask_proxy_password(Shell& shell, connect::Pending& pending,
                                       const config::network::Proxy& proxy, WindowId win);
  // The proxy form; the default is `Shell::open_proxy_form`.
  virtual void open_proxy_form(Shell& shell, std::optional<config::network::Proxy> proxy,
                               WindowId win);
  // The enabled extensions with connect triggers, as the connection form offers them; the
  // default reads the extension registry.
  virtual std::vector<dialogs::connection_form::ConnectScript> connect_scripts(Shell& shell);
  // The extension triggers: a connect was launched (before its tab exists), and a tab of it
  // connected.
  virtual void connect_launched(Shell& shell, connect::Attempt attempt,
                                const config::Connection& connection, const std::string& way);
  virtual void connect_triggers(Shell& shell, connect::WorkspaceId workspace, layout::TabId tab,
                                connect::Attempt attempt, WindowId win);
  virtual void seam_reconnect_ended(Shell& shell, connect::WorkspaceId workspace,
                                    layout::TabId tab);
  // A local terminal with the default profile in the window.
  virtual void open_local(Shell& shell, WindowId win);
  // Lets the user choose the profile of a new local terminal in the window; the default opens
  // the default profile.
  virtual void pick_local(Shell& shell, WindowId win);
  // The content of a new local terminal with that profile (none: the default one), for a
  // workspace that places it itself; empty when there is no such profile.
  virtual content::ContentView local_terminal(Shell& shell,
                                              const std::optional<std::string>& profile);
  // The local profiles a workspace offers in its menus, in display order; the default one; and
  // the profile of an id (none: the default). Empty until local terminals exist.
  virtual std::vector<workspace::Profile> offered_profiles(const Shell& shell);
  virtual std::optional<workspace::Profile> find_profile(const Shell& shell,
                                                         const std::optional<std::string>& id);
  // Performance watch of the first window.
  virtual void perf_start(Shell& shell, WindowId win);

  // ---- what the connection centre's events reach (flows/center_events.cpp) ----
  // A local terminal with the profile (none: the default) at the mini-mode target (none: a new
  // workspace of the window).
  virtual void open_local_profile(Shell& shell, WindowId win,
                                  const std::optional<ConnectDest>& target,
                                  const std::optional<std::string>& profile);
  // Forgets the saved secrets of a connection or a login credential that was deleted; false
  // when they could neither be deleted now nor noted for the next unlock. True without a broker:
  // nothing is saved then.
  virtual bool forget_connection(std::uint64_t id);
  virtual bool forget_credential(std::uint64_t id);
  // The login-credential dialog, new (none) or on that credential, with no form to return to.
  // The connect flows fill it; logs until then.
  virtual void seam_credential_dialog(Shell& shell, std::optional<std::uint64_t> credential,
                                      WindowId win);
};

}  // namespace tarnwick::app
