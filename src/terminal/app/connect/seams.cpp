// The connect steps until their flows are in: each says at debug level that it was reached and
// lets the program's services see (or take over) the pending connect.

#include "base/log.hpp"
#include "terminal/app/shell.hpp"

namespace tarnwick::app {

void Shell::begin_connect(config::Connection connection, connect::Dest dest, WindowId win) {
  (void)dest;
  log::debug("connect: begin_connect {} in window {}", connection.id, win);
}

void Shell::finish_connect(connect::Pending pending, ssh::Auth auth, connect::Attempt attempt,
                           WindowId win) {
  log::debug("connect: finish_connect {} attempt {}", pending.connection.id, attempt);
  services().seam_finish_connect(*this, pending, auth, attempt, win);
}

void Shell::jump_login_found(connect::Pending pending, ssh::Auth auth, connect::Attempt attempt,
                             WindowId win) {
  log::debug("connect: jump_login_found {} attempt {}", pending.connection.id, attempt);
  services().seam_jump_login_found(*this, pending, auth, attempt, win);
}

void Shell::start_content(connect::Pending pending, std::optional<ssh::Auth> auth,
                          connect::Attempt attempt, WindowId win) {
  log::debug("connect: start_content {} attempt {}", pending.connection.id, attempt);
  services().seam_start_content(*this, pending, auth, attempt, win);
}

void Shell::login_dropped(connect::Pending pending) {
  log::debug("connect: login_dropped {}", pending.connection.id);
  services().seam_login_dropped(*this, pending);
}

void Shell::reconnect_ended(connect::WorkspaceId workspace, layout::TabId tab) {
  log::debug("connect: reconnect_ended workspace {} tab {}", workspace, tab.value);
  services().seam_reconnect_ended(*this, workspace, tab);
}

}  // namespace tarnwick::app
