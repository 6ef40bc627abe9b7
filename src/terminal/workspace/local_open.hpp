#pragma once

// Opening local terminal tabs for the shell: where a new one goes in a window, and opening one
// from a profile id.

#include <memory>
#include <optional>
#include <string>

#include "session/local_profiles.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::content::tab {
class TerminalTab;
}  // namespace tarnwick::content::tab

namespace tarnwick::workspace {

struct LocalTarget {
  WorkspaceView* workspace = nullptr;
  Place place;
};

// The window's active workspace (none when the window shows none) gives the place: the pane it
// records as active, else its first pane.
std::optional<LocalTarget> local_target(WorkspaceView* active);

struct OpenedLocal {
  std::shared_ptr<content::tab::TerminalTab> tab;
  // Made when there was no target: the shell adds it to the window, which makes it active.
  std::unique_ptr<WorkspaceView> workspace;
};

// Opens the shown profile `id` (the default without one) in `target`, or in a new workspace.
// None, with the log line "local terminal: no profile to start", when there is no such profile.
std::optional<OpenedLocal> open_local(std::optional<LocalTarget> target,
                                      const std::optional<std::string>& id,
                                      const session::local::Shells& shells,
                                      const session::local::Settings& settings, Environment& env,
                                      TabFactory& factory);

}  // namespace tarnwick::workspace
