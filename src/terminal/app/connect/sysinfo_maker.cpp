/*
 * Fits the shared lease and tab-lookup helpers to the monitor tab; for an Info destination
 * `Shell::start_content` builds the record first, then hands it to the tab found here or to a new
 * one.
 */
#include "terminal/app/connect/sysinfo_maker.hpp"

#include "terminal/app/connect/lease_start.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::connect {

content::sysinfo::SysinfoStart sysinfo_start(Shell& shell, const config::Connection& c,
                                             std::optional<ssh::Auth> auth,
                                             std::unique_ptr<session::Upstream> upstream,
                                             model::Machine machine, Attempt attempt) {
  content::sysinfo::SysinfoStart s;
  // The upstream has a single owner, so it can only be moved along.
  fill_lease_start(s, shell, c, std::move(auth), std::move(upstream), std::move(machine), attempt);
  return s;
}

std::shared_ptr<content::sysinfo::SysinfoTab> sysinfo_tab_of(const workspace::WorkspaceView& view,
                                                             std::uint64_t connection) {
  // An empty result makes `start_content` add a new tab.
  return remote_tab_of<content::sysinfo::SysinfoTab>(view, model::TabKind::Info, connection);
}

}  // namespace tarnwick::app::connect
