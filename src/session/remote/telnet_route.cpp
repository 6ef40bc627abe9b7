#include "session/remote/telnet_route.hpp"

#include <system_error>

#include "base/log.hpp"
#include "base/thread.hpp"

namespace tarnwick::session {

namespace {

using Hops = std::vector<std::shared_ptr<pool::Shared>>;

// The route only ever reports the login kinds, which are session events as they are.
bool pass(const ssh::Sender<telnet::Reaching>& tx, LeaseEvent e) {
  return std::visit(
      [&tx](auto& ev) {
        using T = std::decay_t<decltype(ev)>;
        if constexpr (std::is_same_v<T, lease::Ready> || std::is_same_v<T, lease::Failed>)
          return !tx.receiver_gone();
        else
          return tx.send(ssh::Event(std::move(ev)));
      },
      e);
}

}  // namespace

telnet::Reach telnet_reach(std::unique_ptr<Upstream> upstream, pool::Pool pool,
                           ssh::KnownHosts kh) {
  if (!upstream || std::holds_alternative<upstream::Direct>(upstream->v)) return {};
  auto up = std::make_shared<Upstream>(std::move(*upstream));
  return [up, pool = std::move(pool), kh = std::move(kh)](ssh::Sender<telnet::Reaching> tx) {
    // The logins on the way wait on their servers: a thread of their own, never the runtime's.
    try {
      base::spawn("telnet-route", [up, pool, kh, tx] {
        LeaseSender events([tx](LeaseEvent e) { return pass(tx, std::move(e)); },
                           [tx] { return tx.receiver_gone(); });
        auto reached = route::reach(std::move(*up), pool, kh, events);
        if (!reached.ok()) {
          tx.send(telnet::reaching::Failed{std::move(reached).error()});
          return;
        }
        auto& r = reached.value();
        auto held = std::make_shared<Hops>(std::move(r.held));
        // A session that is gone by now drops the route, and with it the hops it leased.
        tx.send(telnet::reaching::Reached{telnet::Route{std::move(r.via), std::move(held)}});
      }).detach();
    } catch (const std::system_error& e) {
      log::error("telnet: cannot start reaching the host: {}", e.what());
      tx.send(telnet::reaching::Failed{
          ssh::close::Error{e.code().message(), ssh::close::ErrorKind::System, e.code().value()}});
    }
  };
}

}  // namespace tarnwick::session
