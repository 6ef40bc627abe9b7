/*
 * Opens the road to a server hop by hop and yields a logged-in, pooled connection. `lease_through`
 * asks the pool first and otherwise calls `login_through`, which has `reach` open everything in
 * front before logging in. For a saved hop `reach` calls `lease_through` again, for a typed one
 * `login_through`, so the recursion descends to the proxy or the direct start and logins happen
 * from there outwards. The upstream is moved down level by level, so anything needed from it later
 * must be read first. Progress and questions go to one listener throughout.
 */
#include "session/remote/route.hpp"

#include <chrono>

#include "base/log.hpp"
#include "ssh/words.hpp"

namespace tarnwick::session {

namespace {

// These words become part of the way text, so each protocol needs its own: with a shared one, the
// pool would match connections made through different kinds of proxy.
const char* protocol_name(ssh::ProxyProtocol p) {
  switch (p) {
    case ssh::ProxyProtocol::Http: return "Http";
    case ssh::ProxyProtocol::Https: return "Https";
    case ssh::ProxyProtocol::Socks5: return "Socks5";
  }
  return "Http";
}

// The listener let go: nothing is sent any more and the login in progress is dropped.
ssh::CloseReason abandoned() { return ssh::close::ByUser{}; }

}  // namespace

// Built from the far end towards the server, each layer adding " > " and itself. Direct adds
// nothing, so a lone saved hop 7 gives " > saved 7 " and its target. Passwords and keys are left
// out: they do not change the road.
std::string Upstream::way() const {
  struct V {
    std::string operator()(const upstream::Direct&) const { return ""; }
    std::string operator()(const upstream::Proxy& p) const {
      return std::string("proxy ") + protocol_name(p.proxy.protocol) + " " + p.proxy.user + "@" +
             p.proxy.host + ":" + std::to_string(p.proxy.port);
    }
    std::string operator()(const upstream::Saved& s) const {
      return way_of(s.leasing.upstream) + " > saved " + std::to_string(s.leasing.id) + " " +
             s.leasing.target.display();
    }
    std::string operator()(const upstream::Typed& t) const {
      return way_of(t.upstream) + " > " + t.target.display();
    }
  };
  return std::visit(V{}, v);
}

std::string way_of(const std::unique_ptr<Upstream>& up) { return up ? up->way() : ""; }

namespace route {

namespace {

// A null pointer counts as Direct, in line with `way_of`, which gives the empty text for both.
Upstream take(std::unique_ptr<Upstream> up) {
  if (!up) return Upstream{upstream::Direct{}};
  return std::move(*up);
}

// Runs one login and passes its questions on. A wait on the attempt that ends well before its
// time limit found the stream closed: that is how an attempt that vanished is told apart.
Found<ssh::Connection> open_hop(ssh::Target target, ssh::Auth auth, const ssh::KnownHosts& kh,
                                ssh::Via via, const std::string& way, const LeaseSender& events) {
  using namespace std::chrono;
  auto attempt = ssh::open_via(std::move(target), std::move(auth), kh, std::move(via));
  // A listener that goes ends the attempt at once, before it logs in for nobody; the checks
  // below would only see it at the attempt's next event or after a wait.
  events.when_gone(attempt.closer());
  // Also bounds how long a departed listener can go unnoticed by this loop.
  constexpr auto kCheck = milliseconds(200);
  for (;;) {
    auto before = steady_clock::now();
    auto ev = attempt.pop_for(kCheck);
    if (!ev) {
      // Checked before the timing, so that a listener's leaving is reported as ByUser and not as a
      // lost connection.
      if (events.receiver_gone()) return base::err(abandoned());
      // The divide is 100 ms. An empty result after 3 ms means the stream is closed; one after 200
      // ms is plain silence and the loop goes on. A stream that closes 150 ms into a wait passes
      // as silence once, and the next wait then returns at once.
      if (steady_clock::now() - before < kCheck / 2)
        return base::err(
            ssh::CloseReason(ssh::close::Error{"connection lost", ssh::close::ErrorKind::Lost}));
      continue;
    }
    // Holds for a Connected event too: its connection is not handed on once nobody listens.
    if (events.receiver_gone()) return base::err(abandoned());
    if (std::holds_alternative<ssh::connect_event::Connecting>(*ev)) {
      events.send(ssh::event::Connecting{});
    } else if (auto* h = std::get_if<ssh::connect_event::HostKey>(&*ev)) {
      // The reply travels with the key, so the answer does not pass through this loop, which just
      // goes on polling.
      events.send(ssh::event::HostKey{std::move(h->key), std::move(h->reply)});
    } else if (auto* c = std::get_if<ssh::connect_event::ProxyCert>(&*ev)) {
      events.send(ssh::event::ProxyCert{std::move(c->name), std::move(c->cert), std::move(c->reply),
                                        c->id});
    } else if (std::holds_alternative<ssh::connect_event::LoggingIn>(*ev)) {
      events.send(ssh::event::LoggingIn{});
    } else if (auto* s = std::get_if<ssh::connect_event::Secret>(&*ev)) {
      // `way` is the road in front of this login, without the login's own target.
      events.send(ssh::event::Secret{std::move(s->request), way});
    } else if (auto* q = std::get_if<ssh::connect_event::Questions>(&*ev)) {
      events.send(ssh::event::Questions{std::move(q->questions)});
    } else if (auto* done = std::get_if<ssh::connect_event::Connected>(&*ev)) {
      // Connected and Failed are the two events that end the loop.
      return std::move(done->connection);
    } else if (auto* f = std::get_if<ssh::connect_event::Failed>(&*ev)) {
      return base::err(std::move(f->reason));
    }
  }
}

ssh::HopName hop_name(std::string name, const ssh::Target& t,
                      std::optional<std::uint64_t> id = std::nullopt) {
  return ssh::HopName{std::move(name), t.host, t.user, t.port, id};
}

}  // namespace

Found<Reached> reach(Upstream up, const pool::Pool& pool, const ssh::KnownHosts& kh,
                     const LeaseSender& events) {
  if (std::holds_alternative<upstream::Direct>(up.v)) return Reached{ssh::via::Direct{}, {}};
  if (auto* p = std::get_if<upstream::Proxy>(&up.v))
    return Reached{ssh::via::ViaProxy{std::move(p->proxy)}, {}};
  if (auto* s = std::get_if<upstream::Saved>(&up.v)) {
    // Name, id and hop are taken before the leasing is moved away below; the error path still
    // needs them.
    auto name = s->name;
    auto id = s->leasing.id;
    auto hop = hop_name(name, s->leasing.target, id);
    events.send(ssh::event::Hop{hop});
    auto leased = lease_through(pool, std::move(s->leasing), kh, hop, events);
    if (!leased.ok()) return base::err(ssh::hop_failed(name, id, std::move(leased.error())));
    auto shared = std::move(leased.value());
    Reached r{ssh::via::Jump{shared->conn, false}, {}};
    // The pool holds weak references only, so without this one the hop could disconnect under the
    // login that runs through it. Hops further out need no entry: the record keeps its own.
    r.held.push_back(std::move(shared));
    return r;
  }
  auto& t = std::get<upstream::Typed>(up.v);
  auto name = t.target.display();
  auto hop = hop_name(name, t.target);
  events.send(ssh::event::Hop{hop});
  // A typed hop is not looked up in the pool or adopted by it, so each road through it logs in
  // anew, with its key list.
  auto in = login_through(t.target, ssh::auth_data::Auto{t.keys}, std::move(t.upstream), kh, hop,
                          pool, events);
  if (!in.ok()) return base::err(ssh::hop_failed(name, std::nullopt, std::move(in.error())));
  auto& done = in.value();
  // The typed hop has no pool record to keep the hops in front of it alive, so their handles are
  // passed up to the caller.
  return Reached{ssh::via::Jump{std::move(done.connection), true}, std::move(done.held)};
}

Found<LoggedIn> login_through(ssh::Target target, ssh::Auth auth, std::unique_ptr<Upstream> up,
                              const ssh::KnownHosts& kh, std::optional<ssh::HopName> hop,
                              const pool::Pool& pool, const LeaseSender& events) {
  // Read before `up` is moved into `reach`, as is the way text. A proxy alone announces no hop, so
  // nothing has to be announced after it either.
  bool jumps = up && (std::holds_alternative<upstream::Saved>(up->v) ||
                      std::holds_alternative<upstream::Typed>(up->v));
  auto way = way_of(up);
  auto reached = reach(take(std::move(up)), pool, kh, events);
  if (!reached.ok()) return base::err(std::move(reached.error()));
  auto& r = reached.value();
  // The hops are passed: the listener learns that this login starts now.
  if (jumps) events.send(ssh::event::Hop{hop});
  // `r.held` stays here during the login to keep the hops up; if the login fails, returning lets
  // them go.
  auto conn = open_hop(std::move(target), std::move(auth), kh, std::move(r.via), way, events);
  if (!conn.ok()) return base::err(std::move(conn.error()));
  return LoggedIn{std::move(conn.value()), std::move(r.held)};
}

Found<std::shared_ptr<pool::Shared>> lease_through(const pool::Pool& pool, Leasing leasing,
                                                   const ssh::KnownHosts& kh,
                                                   std::optional<ssh::HopName> hop,
                                                   const LeaseSender& events) {
  // Taken before the upstream is moved, and used for both the lookup and the adoption: a later
  // lease finds this record only by the same text.
  auto way = way_of(leasing.upstream);
  auto shown = leasing.target.display();
  if (auto live = pool.lease(leasing.id, leasing.target, way)) {
    log::debug("pool: {} (connection {}): reusing the live connection", shown, leasing.id);
    return live;
  }
  if (!leasing.login) {
    log::info("pool: {} (connection {}): the live connection is gone", shown, leasing.id);
    // `retryable` accepts this reason, so a tab that lost its session this way can still go on
    // with its retries.
    return base::err(ssh::CloseReason(ssh::close::ConnectionLost{}));
  }
  log::debug("pool: {} (connection {}): new connection", shown, leasing.id);
  auto in = login_through(leasing.target, std::move(*leasing.login), std::move(leasing.upstream),
                          kh, std::move(hop), pool, events);
  if (!in.ok()) {
    log::info("pool: {} (connection {}): not connected: {}", shown, leasing.id,
              ssh::words(in.error()));
    return base::err(std::move(in.error()));
  }
  auto& done = in.value();
  // The held hops become the record's own, so they live as long as the connection through them.
  return pool.adopt_with(leasing.id, std::move(done.connection), std::move(done.held), way);
}

}  // namespace route
}  // namespace tarnwick::session
