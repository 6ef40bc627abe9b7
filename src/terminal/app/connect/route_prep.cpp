// Before a connect through a proxy or jump hosts logs in, everything its route needs from the
// user is settled here, one question at a time: the proxy password, then the login of every
// saved jump host that is not live in the pool. Each answer runs the whole step again, so a hop
// that came up meanwhile is not asked for.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/credentials.hpp"
#include "session/remote/plan.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
using Kind = config::network::RouteError::Kind;

std::string name_of(const config::Connections& catalogue, std::uint64_t id) {
  const auto* c = catalogue.get(id);
  return c ? c->name : std::string();
}

}  // namespace

std::string route_error_text(const config::network::RouteError& error,
                             const config::Connections& catalogue) {
  const std::string name = name_of(catalogue, error.connection);
  switch (error.kind) {
    case Kind::Missing: return std::string(i18n::t(Key::route_missing));
    case Kind::Cycle: return i18n::tf(Key::route_cycle, {{"name", name}});
    case Kind::BadHop:
      return i18n::tf(Key::route_bad_hop, {{"name", name}, {"hop", error.bad_hop.hop}});
    case Kind::MissingProxy: return i18n::tf(Key::route_missing_proxy, {{"name", name}});
    case Kind::NotSsh: return i18n::tf(Key::route_not_ssh, {{"name", name}});
  }
  return {};
}

void Shell::route_failed(const connect::Pending& pending, const config::network::RouteError& error,
                         WindowId win) {
  log::info("connect: {} has no route", pending.connection.id);
  auto why = route_error_text(error, store().connections());
  if (const auto* r = pending.reconnect_of()) reconnect_ended(r->workspace, r->tab, why);
  error_for(pending, std::string(i18n::t(Key::route_error_title)), std::move(why), win);
}

void Shell::begin_routed(connect::Pending pending, WindowId win) {
  const auto& c = pending.connection;
  if ((!c.jump && !c.proxy) || c.serial()) return begin(std::move(pending), win);
  auto route = store().connections().route(c.id);
  if (!route) return route_failed(pending, route.error(), win);
  pending.prep = std::make_shared<connect::RoutePrep>();
  pending.prep->route = std::move(*route);
  prepare_route(std::move(pending), win);
}

void Shell::prepare_route(connect::Pending pending, WindowId win) {
  if (!pending.prep) return begin(std::move(pending), win);
  const auto& catalogue = store().connections();
  auto& prep = *pending.prep;
  const auto& hops = prep.route.hops;
  const std::size_t jumps = hops.empty() ? 0 : hops.size() - 1;

  // The hop nearest the server that is live carries everything in front of it.
  std::size_t first = 0;
  bool live = false;
  for (std::size_t i = jumps; i-- > 0;) {
    const auto* saved = std::get_if<config::network::RouteHop::Saved>(&hops[i].value);
    if (!saved) continue;
    const auto* hop = catalogue.get(saved->id);
    if (!hop) continue;
    const auto way = session::plan::way_of(catalogue, *hop);
    if (way && connect_tables_.pool.has_live(saved->id, session::plan::target_of(*hop), *way)) {
      first = i + 1;
      live = true;
      break;
    }
  }

  if (!live && !prep.proxy_settled()) {
    const auto* proxy = prep.route.proxy ? catalogue.proxy(*prep.route.proxy) : nullptr;
    if (!proxy || proxy->user.empty()) {
      prep.proxy = connect::ProxyNoPassword{};
    } else {
      auto* creds = services().credentials();
      const auto state =
          creds ? creds->proxy_saved(*proxy) : session::credentials::SavedState::NotSaved;
      if (state == session::credentials::SavedState::Locked) {
        return services().seam_open_master(*this, pending, win);
      }
      if (state == session::credentials::SavedState::Ready) {
        if (auto password = creds->proxy_secret(*proxy)) {
          return proxy_password_found(std::move(pending), std::move(*password), win);
        }
      }
      return services().seam_ask_proxy_password(*this, pending, *proxy, win);
    }
  }

  for (std::size_t i = first; i < jumps; ++i) {
    const auto* saved = std::get_if<config::network::RouteHop::Saved>(&hops[i].value);
    if (!saved) continue;
    const auto done = std::any_of(prep.logins.begin(), prep.logins.end(),
                                  [&](const auto& l) { return l.hop == saved->id; });
    if (done) continue;
    const auto* hop = catalogue.get(saved->id);
    if (!hop) continue;
    connect::Pending login;
    login.connection = catalogue.effective(*hop);
    if (connect_tables_.rejected_jumps.erase(saved->id) > 0) {
      login.note =
          std::make_shared<const std::string>(std::string(i18n::t(Key::vault_saved_rejected)));
      login.rejected = true;
    }
    login.dest.v = connect::Dest::Jump(std::move(pending));
    return begin(std::move(login), win);
  }
  begin(std::move(pending), win);
}

void Shell::jump_login_found(connect::Pending pending, ssh::Auth auth, connect::Attempt attempt,
                             WindowId win) {
  services().seam_jump_login_found(*this, pending, auth, attempt, win);
  auto* jump = pending.dest.get<connect::Dest::Jump>();
  if (!jump || !jump->outer) return;
  connect::Pending outer = std::move(*jump->outer);
  if (outer.prep) outer.prep->logins.push_back({pending.connection.id, std::move(auth), attempt});
  prepare_route(std::move(outer), win);
}

void Shell::proxy_password_found(connect::Pending pending, base::SecretBytes password,
                                 WindowId win) {
  if (pending.prep) pending.prep->proxy = std::move(password);
  prepare_route(std::move(pending), win);
}

}  // namespace tarnwick::app
