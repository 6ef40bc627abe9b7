// Before a connect through a proxy or jump hosts logs in, everything its route needs from the
// user is settled here, one question at a time: the proxy password, then the login of every
// saved jump host that is not live in the pool. Each answer runs the whole step again, so a hop
// that came up meanwhile is not asked for, and one that went is (also when the connect's own
// login was settled meanwhile: the start finds the plan stale and comes back here).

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

// Where the preparation starts: past the hop nearest the server that is live, which carries
// everything in front of it, else at the first hop.
struct LivePart {
  std::size_t first = 0;
  bool live = false;
};

LivePart live_part(const session::pool::Pool& pool, const config::Connections& catalogue,
                   const config::network::Route& route) {
  const auto& hops = route.hops;
  for (std::size_t i = hops.empty() ? 0 : hops.size() - 1; i-- > 0;) {
    const auto* saved = std::get_if<config::network::RouteHop::Saved>(&hops[i].value);
    if (!saved) continue;
    const auto* hop = catalogue.get(saved->id);
    if (!hop) continue;
    const auto way = session::plan::way_of(catalogue, *hop);
    if (way && pool.has_live(saved->id, session::plan::target_of(*hop), *way)) return {i + 1, true};
  }
  return {};
}

// The first saved jump hop from `first` on whose login is not settled yet.
const config::network::RouteHop::Saved* unsettled_hop(const connect::RoutePrep& prep,
                                                      const config::Connections& catalogue,
                                                      std::size_t first) {
  const auto& hops = prep.route.hops;
  for (std::size_t i = first; i + 1 < hops.size(); ++i) {
    const auto* saved = std::get_if<config::network::RouteHop::Saved>(&hops[i].value);
    if (!saved) continue;
    const auto done = std::any_of(prep.logins.begin(), prep.logins.end(),
                                  [&](const auto& l) { return l.hop == saved->id; });
    if (!done && catalogue.get(saved->id)) return saved;
  }
  return nullptr;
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
  const auto [first, live] = live_part(connect_tables_.pool, catalogue, prep.route);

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

  if (const auto* saved = unsettled_hop(prep, catalogue, first)) {
    connect::Pending login;
    login.connection = catalogue.effective(*catalogue.get(saved->id));
    if (connect_tables_.rejected_jumps.erase(saved->id) > 0) {
      login.note =
          std::make_shared<const std::string>(std::string(i18n::t(Key::vault_saved_rejected)));
      login.rejected = true;
    }
    login.dest.v = connect::Dest::Jump(std::move(pending));
    return begin(std::move(login), win);
  }
  if (prep.settled) {
    auto settled = std::move(*prep.settled);
    prep.settled.reset();
    return start_content(std::move(pending), std::move(settled.auth), settled.attempt, win);
  }
  begin(std::move(pending), win);
}

bool Shell::route_prepared(const connect::RoutePrep& prep) const {
  const auto& catalogue = store().connections();
  const auto part = live_part(connect_tables_.pool, catalogue, prep.route);
  return (part.live || prep.proxy_settled()) && !unsettled_hop(prep, catalogue, part.first);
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
