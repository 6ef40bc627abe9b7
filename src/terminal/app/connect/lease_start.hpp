#pragma once

// What the connect flows hand every remote tab that borrows a pooled connection (files,
// tunnels, the monitor): the login part of its start record, and the tab of a machine that the
// workspace shows already (one tab of a kind per machine, handed a reconnect).

#include <cstdint>
#include <memory>
#include <optional>

#include "session/remote/route.hpp"
#include "ssh/types.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::content {
struct LeaseStart;
}

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::connect {

void fill_lease_start(content::LeaseStart& s, Shell& shell, const config::Connection& c,
                      std::optional<ssh::Auth> auth, std::unique_ptr<session::Upstream> upstream,
                      model::Machine machine, Attempt attempt);

template <class Tab>
std::shared_ptr<Tab> remote_tab_of(const workspace::WorkspaceView& view, model::TabKind kind,
                                   std::uint64_t connection) {
  const auto& m = view.model();
  for (const auto& [tab, record] : m.tabs) {
    if (record.kind != kind) continue;
    const auto* machine = m.machine_of(record);
    if (!machine || machine->id != connection) continue;
    if (auto shown = view.content_of<Tab>(tab)) return shown;
  }
  return nullptr;
}

}  // namespace tarnwick::app::connect
