#pragma once

// The monitor tab's part of the connect flows: its start record, and the tab of a machine
// that the workspace shows already (one Info tab per machine, handed a reconnect).

#include <memory>
#include <optional>

#include "session/remote/route.hpp"
#include "ssh/types.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::content::sysinfo {
struct SysinfoStart;
class SysinfoTab;
}  // namespace tarnwick::content::sysinfo

namespace tarnwick::workspace {
class WorkspaceView;
}

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::connect {

content::sysinfo::SysinfoStart sysinfo_start(Shell& shell, const config::Connection& c,
                                             std::optional<ssh::Auth> auth,
                                             std::unique_ptr<session::Upstream> upstream,
                                             model::Machine machine, Attempt attempt);

// The monitor of the connection the workspace shows already, if any.
std::shared_ptr<content::sysinfo::SysinfoTab> sysinfo_tab_of(const workspace::WorkspaceView& view,
                                                             std::uint64_t connection);

}  // namespace tarnwick::app::connect
