/*
 * Fills a start record from one connection attempt, moving in its machine, login and upstream and
 * adding the shell's known hosts and pool.
 */
#include "terminal/app/connect/lease_start.hpp"

#include "session/remote/plan.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/lease_follower.hpp"

namespace tarnwick::app::connect {

// Other fields of `s` stay as the caller left them.
void fill_lease_start(content::LeaseStart& s, Shell& shell, const config::Connection& c,
                      std::optional<ssh::Auth> auth, std::unique_ptr<session::Upstream> upstream,
                      model::Machine machine, Attempt attempt) {
  s.machine = std::move(machine);
  s.login = std::move(auth);
  s.target = session::plan::target_of(c);
  s.known_hosts = shell.known_hosts();
  // The record becomes the upstream's sole owner; a null one stays null.
  s.upstream = std::move(upstream);
  s.pool = shell.connect_tables().pool;
  s.attempt = attempt;
}

}  // namespace tarnwick::app::connect
