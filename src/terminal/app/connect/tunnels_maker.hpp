#pragma once

// The tunnels panel's part of the connect flows: its start record, and the panel opened at the
// destination or, when the workspace already shows one for the machine, reconnected there.

#include <memory>
#include <optional>

#include "session/remote/route.hpp"
#include "ssh/types.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::content::tunnels {
struct TunnelsStart;
class TunnelsTab;
}  // namespace tarnwick::content::tunnels

namespace tarnwick::workspace {
class WorkspaceView;
}

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::connect {

content::tunnels::TunnelsStart tunnels_start(Shell& shell, const config::Connection& c,
                                             std::optional<ssh::Auth> auth,
                                             std::unique_ptr<session::Upstream> upstream,
                                             model::Machine machine, Attempt attempt);

// The panel of `machine` the workspace shows already, if any.
std::shared_ptr<content::tunnels::TunnelsTab> tunnels_panel_of(const workspace::WorkspaceView& view,
                                                               std::uint64_t connection);

}  // namespace tarnwick::app::connect
