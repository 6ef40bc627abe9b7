#include "terminal/app/connect/sysinfo_maker.hpp"

#include "session/remote/plan.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::connect {

content::sysinfo::SysinfoStart sysinfo_start(Shell& shell, const config::Connection& c,
                                             std::optional<ssh::Auth> auth,
                                             std::unique_ptr<session::Upstream> upstream,
                                             model::Machine machine, Attempt attempt) {
  content::sysinfo::SysinfoStart s;
  s.machine = std::move(machine);
  s.login = std::move(auth);
  s.target = session::plan::target_of(c);
  s.known_hosts = shell.known_hosts();
  s.upstream = std::move(upstream);
  s.pool = shell.connect_tables().pool;
  s.attempt = attempt;
  return s;
}

std::shared_ptr<content::sysinfo::SysinfoTab> sysinfo_tab_of(const workspace::WorkspaceView& view,
                                                             std::uint64_t connection) {
  const auto& m = view.model();
  for (const auto& [tab, record] : m.tabs) {
    if (record.kind != model::TabKind::Info) continue;
    const auto* machine = m.machine_of(record);
    if (!machine || machine->id != connection) continue;
    if (auto shown = view.content_of<content::sysinfo::SysinfoTab>(tab)) return shown;
  }
  return nullptr;
}

}  // namespace tarnwick::app::connect
