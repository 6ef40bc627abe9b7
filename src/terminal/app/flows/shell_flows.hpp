#pragma once

// The shell's flows: bound keys to commands, the workspaces of a window, closing with its
// questions, tabs moving between windows, applying and saving settings, restore at start and the
// layout save. Installed on a shell with `install_flows`; every step runs on the UI thread.

#include <any>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "config/restore.hpp"
#include "terminal/app/flows/remote_copy.hpp"
#include "terminal/app/flows/restore_keeper.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/backdrop/loader.hpp"
#include "terminal/commands/commands.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/workspace/workspace_event.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

class SettingsWatch;

class ShellFlows : public Flows {
 public:
  struct Options {
    // How often settings.toml is compared with what was read last.
    std::chrono::milliseconds settings_check{1000};
    // Makes the content of a new local terminal with a profile (none: the default one); unset
    // while the program has no local terminal tab.
    std::function<content::ContentView(const std::optional<std::string>& profile)> local_terminal;
    // Hands a folder to the desktop's file manager; unset asks the desktop through Qt.
    std::function<void(const std::filesystem::path&)> open_folder;
    // Hands a web address to the system browser; unset asks the desktop (nothing offscreen).
    std::function<void(const std::string&)> open_url;
  };

  ShellFlows(Shell& shell, Options options);
  ~ShellFlows() override;

  // ---- the shell's hooks ----
  bool on_shortcut(Shell& shell, const QKeyEvent& key, WindowId win) override;
  bool request_close_window(Shell& shell, WindowId win) override;
  void add_workspace(Shell& shell, WindowId win,
                     std::unique_ptr<workspace::WorkspaceView> view) override;
  void adopt_workspace(Shell& shell, WindowId win, std::size_t index) override;
  void activate_workspace(Shell& shell, WindowId win, std::optional<std::size_t> index) override;
  void request_close_workspace(Shell& shell, WindowId win, std::size_t index) override;
  void apply_settings(Shell& shell, WindowId win) override;
  void save_layout(Shell& shell) override;
  bool restore_pending(const Shell& shell) const override;
  void ask_restore(Shell& shell, WindowId win) override;
  void window_seen(Shell& shell, WindowId win) override;
  void window_forgotten(Shell& shell, WindowId win) override;
  void toggle_rail(Shell& shell, WindowId win, bool left) override;
  bool run_command(Shell& shell, WindowId win, std::string_view id) override;
  void update_setting(Shell& shell, const std::function<void(config::Settings&)>& edit) override;
  void open_settings(Shell& shell, WindowId win, int page) override;

  // ---- commands ----
  // A keystroke typed in the window; true when a bound command ran and the key stops here.
  bool shortcut(Shell& shell, const commands::Keystroke& stroke, const std::string& printed,
                WindowId win);
  bool run(Shell& shell, commands::Cmd cmd, WindowId win);
  // Hands a workspace command to the window's active workspace.
  bool run_in_workspace(Shell& shell, commands::Cmd cmd, WindowId win);

  // ---- workspaces ----
  bool step_workspace(Shell& shell, WindowId win, int step);
  // Opens the name editor of the workspace in the title bar (replacing one already open).
  void rename_workspace(Shell& shell, WindowId win, std::size_t index) override;
  // Ends the edit `serial` of the window: with `commit`, a name that is not blank once trimmed
  // becomes the workspace's; the editor closes either way and the focus goes back.
  void end_rename(Shell& shell, WindowId win, std::uint64_t serial, const std::string& text,
                  bool commit) override;
  void set_homes(Shell& shell, WindowId win);
  // Closes it now, wherever it is; sessions end.
  void close_workspace(Shell& shell, const workspace::WorkspaceView* view);
  // After a workspace of the window changed: the ones without tabs go, and an emptied window
  // goes too while another window is open.
  void workspace_changed(Shell& shell, WindowId win, const workspace::WorkspaceView* view);
  void on_workspace_event(Shell& shell, workspace::WorkspaceView& view,
                          const workspace::WorkspaceEvent& event, WindowId win);
  // An extension page's request: the terminals, a question, or a send.
  void extension_request(Shell& shell, workspace::WorkspaceView& view, const std::any& request,
                         WindowId win);

  // ---- tabs moving between windows ----
  void move_to_window(Shell& shell, workspace::WorkspaceView& from, WindowId target,
                      workspace::TabId tab);
  void move_to_new_window(Shell& shell, workspace::WorkspaceView& from, workspace::TabId tab,
                          std::optional<Point> at);
  // A dragged tab released outside its window and outside every place another window showed:
  // over another window of the shell it stays where it was; over none, it goes into a new window
  // there when the workspace allows it.
  void drop_outside(Shell& shell, workspace::WorkspaceView& from, workspace::TabId tab, Point at,
                    bool may_open_window, WindowId win);

  // ---- closing ----
  // The unsaved-files question; `then` runs on accept.
  void check_unsaved(Shell& shell, WindowId win, const std::vector<std::string>& unsaved,
                     std::uint64_t sessions, std::function<void(Shell&)> then);
  void ask_close_page(Shell& shell, workspace::WorkspaceView& view, std::size_t page,
                      const std::string& name, std::uint64_t sessions, std::uint64_t unsaved,
                      WindowId win);
  void ask_close_unsaved(Shell& shell, workspace::WorkspaceView& view, workspace::TabId tab,
                         const std::string& name, WindowId win);
  // A tab with a session asks to close: asked while `confirm_close_tab` is on, else closed.
  void close_tab_request(Shell& shell, workspace::WorkspaceView& view,
                         const workspace::WorkspaceEvent::CloseTab& request, WindowId win);
  // `body` replaces the question's text about the connection.
  void ask_close_tab(Shell& shell, workspace::WorkspaceView& view,
                     const workspace::WorkspaceEvent::CloseTab& request,
                     const std::optional<std::string>& body, WindowId win);

  // ---- other requests of a tab or its workspace ----
  // A tab's own dialog (a `dialogs::ModalView`) onto the window's stack.
  // A tab's dialog waits, as every question of a tab does, until that tab is shown.
  void show_modal(Shell& shell, const workspace::WorkspaceView& view,
                  const workspace::WorkspaceEvent::ShowModal& modal, WindowId win);
  // A rail button dropped at a new place: saved and applied (held for the run if saving fails).
  void move_rail(Shell& shell, const workspace::WorkspaceEvent::RailMoved& moved, WindowId win);
  // Starts the session log of a terminal tab; a log that cannot be made is shown in the window.
  void toggle_log(Shell& shell, workspace::WorkspaceView& view, workspace::TabId tab, WindowId win);
  // Makes the session-log folder when it is missing and opens it on the desktop.
  void open_log_folder(Shell& shell);

  // ---- settings ----
  // Saves what changed from `before` to `wanted` and applies it; a failed write keeps the new
  // value for the run.
  void save_and_apply(Shell& shell, const config::Settings& before, const config::Settings& wanted,
                      std::optional<WindowId> win);
  // Starts decoding the background picture of `key` off the UI thread (unless that one is on
  // its way already); it is installed when it arrives only while the settings still ask for it.
  void load_backdrop(Shell& shell, const backdrop::Key& key);
  // How many background pictures were sent to be decoded (each apply reuses the installed one).
  std::uint64_t backdrop_loads() const { return backdrop_loads_; }
  // One comparison of settings.toml with what was read last; public for tests and the watch.
  void check_settings_file(Shell& shell);
  SettingsWatch& watch() { return *watch_; }
  // A colour scheme was renamed (or, without a new name, deleted): the settings that name it
  // follow, are saved and applied.
  void scheme_renamed(Shell& shell, std::string_view old_name,
                      const std::optional<std::string>& new_name, WindowId win);

  // The settings dialog open in any window of the shell, if one is.
  std::shared_ptr<settings::SettingsDialog> settings_dialog(Shell& shell);
  // Save, Apply, Close and the proxy requests of the dialog in window `win`.
  void on_settings_event(Shell& shell, const std::shared_ptr<settings::SettingsDialog>& dialog,
                         const settings::SettingsEvent& event, WindowId win);
  // One warn line per value of settings.toml the program does not follow, and a toast when one
  // of them is new; its action opens the Config & data page.
  void report_file_problems(Shell& shell);

  // ---- remote copy ----
  // The tab whose program copies: a question for a tab not shown waits until it is.
  struct TabRef {
    std::uint64_t workspace = 0;
    workspace::TabId tab;
  };
  void remote_copy(Shell& shell, const std::optional<model::Machine>& machine,
                   const std::optional<std::string>& text, bool primary, WindowId win,
                   std::optional<TabRef> from = std::nullopt);

  // ---- restore ----
  restore::Keeper& keeper() { return keeper_; }
  // Tab machines to restore records and back, against the shell's connection store.
  static restore::MachineMapper machine_mapper(const Shell& shell);
  static workspace::MachineNow machine_now(const Shell& shell, const config::SavedMachine& saved);
  std::vector<restore::Plan> plans(const Shell& shell,
                                   const std::vector<config::SavedWindow>& saved) const;
  // Opens the windows of the plans; the first fills `target` when given. The first window
  // filled or opened.
  std::optional<WindowId> restore_windows(Shell& shell, std::vector<restore::Plan> plans,
                                          std::optional<WindowId> target);
  void fill_window(Shell& shell, WindowId win, std::vector<restore::PlannedWorkspace> workspaces,
                   std::optional<std::size_t> active);
  void answer_restore(Shell& shell, bool accept, bool remember, WindowId win);

 private:
  struct CopyLocal {
    bool operator<(const CopyLocal&) const { return false; }
    bool operator==(const CopyLocal&) const { return true; }
  };
  using CopyKey = std::variant<CopyLocal, std::uint64_t>;
  struct PendingCopy {
    CopyKey key;
    std::shared_ptr<std::pair<std::string, bool>> record;
  };

  // Keeps an answer for good: in the saved connection's record, or in the settings for the
  // local terminals.
  void remember_copy(Shell& shell, const CopyKey& key, bool allow, WindowId win);
  // Hears the events and changes of the workspace at `index` of the window.
  void watch_workspace(Shell& shell, WindowId win, std::size_t index);
  void close_window_now(Shell& shell, WindowId win);

  Options options_;
  restore::Keeper keeper_;
  std::unique_ptr<SettingsWatch> watch_;
  std::map<CopyKey, bool> copy_answers_;
  std::optional<PendingCopy> pending_copy_;
  bool blocked_told_ = false;
  std::uint64_t rename_serial_ = 0;
  std::optional<backdrop::Key> backdrop_loading_;
  std::uint64_t backdrop_loads_ = 0;
  // The problems of settings.toml already told, as their texts.
  std::set<std::string> told_problems_;
  std::optional<std::uint64_t> problems_toast_;
};

// Makes the flows the shell's own and starts the settings watch.
ShellFlows& install_flows(Shell& shell, ShellFlows::Options options = {});

// What program start does with the last layout: opens the first window(s) and returns the first.
// `demo`: the first window shows the demonstration workspace and the record is left alone.
QPointer<AppWindow> open_at_start(Shell& shell, const windows::WindowOptions& first, bool demo,
                                  const Shell::Build& build, bool crashed_before);

}  // namespace tarnwick::app
