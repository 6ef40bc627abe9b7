#pragma once

// The files tab's part of the connect flows: its start record with the dialogs, pickers and
// the file manager it reaches by hooks, and the tab of a connection a workspace shows already.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "session/remote/route.hpp"
#include "ssh/types.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::content::files {
struct FilesStart;
struct Hooks;
class FilesTab;
}  // namespace tarnwick::content::files

namespace tarnwick::workspace {
class WorkspaceView;
}

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::connect {

content::files::FilesStart files_start(Shell& shell, const config::Connection& c,
                                       std::optional<ssh::Auth> auth,
                                       std::unique_ptr<session::Upstream> upstream,
                                       model::Machine machine, Attempt attempt,
                                       std::optional<std::string> at);

// The prompts, pickers and the file manager of the files tab, in the window `parent` of the
// shell (pickers are parented to it).
content::files::Hooks files_hooks(Shell& shell);

// The files tab of `connection` the workspace shows already, if any.
std::shared_ptr<content::files::FilesTab> files_tab_of(const workspace::WorkspaceView& view,
                                                       std::uint64_t connection);

}  // namespace tarnwick::app::connect
