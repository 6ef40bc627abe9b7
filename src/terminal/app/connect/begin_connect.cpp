// Every connect of a saved or temporary connection starts here: over the pooled connection at
// once when it is live, else through its route and its login questions.

#include "base/log.hpp"
#include "session/credentials/credentials.hpp"
#include "session/remote/plan.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

// The destinations that show a panel over an SSH connection, which other kinds of connection
// cannot open.
bool is_panel(const connect::Dest& d) {
  return d.get<connect::Dest::Files>() || d.get<connect::Dest::Tunnels>() ||
         d.get<connect::Dest::Info>();
}

}  // namespace

// Gives the number under which the later reports of this connect are matched. The credentials
// broker hands it out when there is one; otherwise a counter of the shell does, starting at 1
// above its last value.
connect::Attempt Shell::track_attempt(const config::Connection& connection) {
  if (auto* creds = services().credentials()) {
    return creds->track(connection, session::credentials::track::Nothing{});
  }
  return ++connect_tables_.last_attempt;
}

void Shell::begin_connect(config::Connection connection, connect::Dest dest, WindowId win) {
  const auto& catalogue = store().connections();
  connect::Pending pending;
  pending.connection = catalogue.effective(connection);
  pending.dest = std::move(dest);
  const auto& c = pending.connection;

  if (!c.ssh()) {
    bool opens = !is_panel(pending.dest);
    // A reconnect names a tab and no kind, so the tab itself is looked at: without SSH only a
    // terminal tab can come back, and a closed workspace or tab counts as not opening.
    if (const auto* r = pending.dest.get<connect::Dest::Reconnect>()) {
      auto* view = workspace_by_id(r->workspace);
      opens = view && view->content_of<content::tab::TerminalTab>(r->tab);
    }
    if (!opens) {
      log::info("connect: {} is not SSH: no panel", c.id);
      return drop_unopened(std::move(pending));
    }
  }

  if (c.ssh()) {
    const auto way = session::plan::way_of(catalogue, c);
    const auto target = session::plan::target_of(c);
    // The pool must hold a connection for the same id, target and way, so an edited address or
    // route does not reuse the old one. Without a way the connect takes the routed path.
    if (way && connect_tables_.pool.has_live(c.id, target, *way)) {
      if (c.jump || c.proxy) {
        // The route only names the tab's way here; one that no longer resolves is not worth a
        // message while the live connection serves.
        if (auto route = catalogue.route(c.id)) {
          pending.prep = std::make_shared<connect::RoutePrep>();
          pending.prep->route = std::move(*route);
        }
      }
      // Taken before `pending` is moved from, since `c` refers into it. The live connection needs
      // no login, hence the empty auth below.
      const auto attempt = track_attempt(c);
      log::debug("connect: {} reuses its pooled connection", c.id);
      return start_content(std::move(pending), std::nullopt, attempt, win);
    }
  }
  begin_routed(std::move(pending), win);
}

// Only a reconnect leaves something to undo: its entry among the reconnecting tabs, and the retry
// of the tab if that is still open.
void Shell::drop_unopened(connect::Pending pending) {
  if (const auto* r = pending.reconnect_of()) {
    const auto ws = r->workspace;
    const auto tab = r->tab;
    reconnect_ended(ws, tab);
    if (auto* view = workspace_by_id(ws)) {
      if (const auto* content = view->content(tab)) content->cancel_retry();
    }
  }
}

void Shell::finish_connect(connect::Pending pending, ssh::Auth auth, connect::Attempt attempt,
                           WindowId win) {
  // Runs before `pending` and `auth` are moved on, so it sees both whole.
  services().seam_finish_connect(*this, pending, auth, attempt, win);
  // The login found was for a jump host, so the result goes back to the route still being prepared
  // and opens no tab.
  if (pending.dest.get<connect::Dest::Jump>()) {
    return jump_login_found(std::move(pending), std::move(auth), attempt, win);
  }
  start_content(std::move(pending), std::move(auth), attempt, win);
}

// Null once the workspace is closed. Callers hold ids across waits and must check.
workspace::WorkspaceView* Shell::workspace_by_id(connect::WorkspaceId id) const {
  for (auto* view : all_workspaces()) {
    if (view->id() == id) return view;
  }
  return nullptr;
}

bool Shell::tab_open(connect::WorkspaceId workspace, layout::TabId tab) const {
  const auto* view = workspace_by_id(workspace);
  return view && view->content(tab) != nullptr;
}

}  // namespace tarnwick::app
