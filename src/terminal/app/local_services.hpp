#pragma once

// The services the program has today: local terminals opened from the window's commands and
// menus, with the profile picker. The rest keeps the empty answers of `Services` until their
// subsystems exist.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "session/credentials/credentials.hpp"
#include "session/local_profiles.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/content/tab/tab_factory.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

class LocalServices : public Services {
 public:
  // Shells are detected once; a change of /etc/shells needs a restart, like a new login shell.
  explicit LocalServices(session::local::Shells shells) : shells_(std::move(shells)) {}
  // With the program's one secret broker, opened at start before the catalogue is read.
  LocalServices(session::local::Shells shells, session::Credentials credentials)
      : shells_(std::move(shells)), credentials_(std::move(credentials)) {}

  const session::local::Shells& shells() const { return shells_; }
  // A new detection from the settings page: every view sees the new list on its next draw.
  void set_shells(session::local::Shells shells) { shells_ = std::move(shells); }

  // The secret broker; null in a shell started without one (tests).
  session::Credentials* credentials() override { return credentials_ ? &*credentials_ : nullptr; }

  // The vault's presence and locks, as the title bar, menus, lock command and tick ask them.
  bool credentials_tick(config::settings::LockAfter lock_after) override;
  VaultPresence vault_presence() const override;
  bool vault_unlocked() const override;
  void toggle_lock(Shell& shell, WindowId win) override;
  bool lock_vault() override;
  // Locks the vault when the desktop locks the screen (at give-back when it is lent). On the
  // buses the environment names unless others are given (tests).
  void watch_session_lock(Shell& shell);
  void watch_session_lock(Shell& shell, const QString& system_bus, const QString& session_bus);

  void open_local(Shell& shell, WindowId win) override;
  void pick_local(Shell& shell, WindowId win) override;
  content::ContentView local_terminal(Shell& shell,
                                      const std::optional<std::string>& profile) override;
  std::vector<workspace::Profile> offered_profiles(const Shell& shell) override;
  std::optional<workspace::Profile> find_profile(const Shell& shell,
                                                 const std::optional<std::string>& id) override;

  // Where a new local terminal of the window goes: the active workspace (by its id, so a
  // workspace closed meanwhile is never mistaken for another) at its place; none for a new
  // workspace.
  struct Target {
    std::uint64_t workspace = 0;
    workspace::Place place;
  };
  // Opens profile `id` (none: the default) in the window, at `target` while that workspace is
  // still in the window, else in a new workspace of the window.
  void open_profile(Shell& shell, WindowId win, const std::optional<Target>& target,
                    const std::optional<std::string>& id);
  void open_local_profile(Shell& shell, WindowId win, const std::optional<ConnectDest>& target,
                          const std::optional<std::string>& profile) override;
  bool forget_connection(std::uint64_t id) override;
  bool forget_credential(std::uint64_t id) override;

 private:
  session::local::Shells shells_;
  std::optional<session::Credentials> credentials_;
  std::unique_ptr<QObject> session_watch_;
};

// The tabs a workspace makes itself: terminals for demonstrations, restored placeholders, web
// tabs for web addresses and snippets tabs on the shell's library are real.
class ProgramTabs : public content::tab::TerminalTabs {
 public:
  // Without a shell (some tests) the snippets tab is blank.
  explicit ProgramTabs(std::weak_ptr<Shell> shell = {}) : shell_(std::move(shell)) {}
  std::shared_ptr<content::Content> web(std::optional<std::string> url) override;
  std::shared_ptr<content::Content> snippets() override;

 private:
  static std::shared_ptr<content::Content> blank() { return std::make_shared<content::Content>(); }
  std::weak_ptr<Shell> shell_;
};

}  // namespace tarnwick::app
