#include "session/remote/pool.hpp"

#include <gtest/gtest.h>

#include "base/log.hpp"
#include "session/remote/lease.hpp"
#include "session/remote/route.hpp"
#include "session/tests/remote_peers.hpp"
#include "testing/kept_log.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::Server;
namespace t = tarnwick::testing;

// Leases on the test thread; the login's events are kept for inspection.
struct Lessee {
  std::pair<LeaseSender, ssh::Receiver<LeaseEvent>> pipe = ssh::make_pipe<LeaseEvent>();
  route::Found<std::shared_ptr<pool::Shared>> lease(const pool::Pool& p, Leasing l,
                                                    const ssh::KnownHosts& kh) {
    return route::lease_through(p, std::move(l), kh, std::nullopt, pipe.first);
  }
  std::vector<std::size_t> kinds() {
    std::vector<std::size_t> out;
    for (auto& e : pipe.second.drain()) out.push_back(e.index());
    return out;
  }
};

std::unique_ptr<Upstream> through(std::string name, Leasing hop) {
  return std::make_unique<Upstream>(Upstream{upstream::Saved{std::move(name), std::move(hop)}});
}

TEST(PoolLease, OnlyTheSameEndpointOverTheSameRoute) {
  Server server;
  pool::Pool pool;
  Lessee me;
  auto got = me.lease(pool, server.leasing(1), server.kh);
  ASSERT_TRUE(got.ok()) << ssh::debug(got.error());
  auto record = got.value();

  struct Case {
    const char* name;
    std::uint64_t id;
    ssh::Target target;
    std::string way;
    bool found;
  };
  auto t = server.target();
  auto other_user = t, other_port = t, other_host = t;
  other_user.user = "nobody";
  other_port.port = static_cast<std::uint16_t>(t.port + 1);
  other_host.host = "localhost";
  const Case cases[] = {
      {"same", 1, t, "", true},
      {"other id", 2, t, "", false},
      {"other user", 1, other_user, "", false},
      {"other port", 1, other_port, "", false},
      {"other host", 1, other_host, "", false},
      {"other route", 1, t, " > saved 9 ops@bastion:22", false},
  };
  for (const auto& c : cases) {
    auto hit = pool.lease(c.id, c.target, c.way);
    EXPECT_EQ(hit != nullptr, c.found) << c.name;
    if (hit) {
      EXPECT_EQ(hit, record) << c.name;
    }
    EXPECT_EQ(pool.has_live(c.id, c.target, c.way), c.found) << c.name;
    // A live entry for another endpoint stays until an adoption replaces it.
    EXPECT_EQ(pool.entries(), 1u) << c.name;
  }
  // Copies of a pool share its map.
  pool::Pool copy = pool;
  EXPECT_EQ(copy.lease(1, t, ""), record);
}

// Linked ids (a quick connection and the saved connection to its place) find each other's live
// connection, both ways and only to the same endpoint over the same route; others do not.
TEST(PoolLease, LinkedIdsShareTheirLiveConnection) {
  Server server;
  pool::Pool pool;
  Lessee me;
  const auto t = server.target();
  pool.link(1, 2);
  {
    auto got = me.lease(pool, server.leasing(1), server.kh);
    ASSERT_TRUE(got.ok()) << ssh::debug(got.error());
    auto other_user = t;
    other_user.user = "nobody";
    EXPECT_EQ(pool.lease(2, t, ""), got.value());
    EXPECT_FALSE(pool.lease(2, other_user, ""));
    EXPECT_FALSE(pool.lease(2, t, " > saved 9 ops@bastion:22"));
    EXPECT_FALSE(pool.lease(3, t, ""));
    // A reuse-only lease of the linked id logs in no second time.
    auto reused = me.lease(pool, server.leasing(2, false), server.kh);
    ASSERT_TRUE(reused.ok()) << ssh::debug(reused.error());
    EXPECT_EQ(reused.value(), got.value());
    EXPECT_EQ(server.logins(1), 1);
  }
  // The other way round, once the connection under 1 is gone and one is adopted under 2.
  EXPECT_FALSE(pool.lease(1, t, ""));
  auto second = me.lease(pool, server.leasing(2), server.kh);
  ASSERT_TRUE(second.ok()) << ssh::debug(second.error());
  EXPECT_EQ(pool.lease(1, t, ""), second.value());
  EXPECT_EQ(server.logins(2), 2);
}

TEST(PoolLease, StaleEntriesAreRemoved) {
  Server server;
  pool::Pool pool;
  Lessee me;
  auto t = server.target();

  // Nobody holds the record any more.
  ASSERT_TRUE(me.lease(pool, server.leasing(1), server.kh).ok());
  EXPECT_EQ(pool.entries(), 1u);
  EXPECT_FALSE(pool.lease(1, t, ""));
  EXPECT_EQ(pool.entries(), 0u);

  // The record is held, but its connection has closed.
  auto got = me.lease(pool, server.leasing(2), server.kh);
  ASSERT_TRUE(got.ok());
  auto held = got.value();
  held->conn.disconnect();
  ASSERT_TRUE(eventually([&] { return held->conn.is_closed(); }));
  EXPECT_FALSE(pool.has_live(2, t, ""));
  EXPECT_EQ(pool.entries(), 0u);
}

TEST(PoolLease, AdoptionReplacesTheEntry) {
  Server server;
  pool::Pool pool;
  Lessee me;
  auto first = me.lease(pool, server.leasing(1), server.kh);
  ASSERT_TRUE(first.ok());
  auto old = first.value();
  auto second = pool.adopt_with(1, old->conn, {}, " > somewhere else");
  EXPECT_EQ(pool.lease(1, server.target(), " > somewhere else"), second);
  EXPECT_FALSE(pool.lease(1, server.target(), ""));
  // The replaced record still serves its holder.
  EXPECT_FALSE(old->conn.is_closed());
}

TEST(LeaseThrough, ReusesTheLiveConnection) {
  Server server;
  pool::Pool pool;
  Lessee me;

  // With nothing live, a reuse-only lease fails without logging in.
  auto none = me.lease(pool, server.leasing(5, false), server.kh);
  ASSERT_FALSE(none.ok());
  EXPECT_TRUE(none.error().is<ssh::close::ConnectionLost>()) << ssh::debug(none.error());

  auto first = me.lease(pool, server.leasing(5), server.kh);
  ASSERT_TRUE(first.ok()) << ssh::debug(first.error());
  EXPECT_FALSE(me.kinds().empty());  // connecting, logging in

  for (bool with_login : {true, false}) {
    auto again = me.lease(pool, server.leasing(5, with_login), server.kh);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), first.value());
    EXPECT_TRUE(me.kinds().empty()) << "a reuse reports nothing";
  }
  EXPECT_EQ(server.logins(1), 1);
}

TEST(LeaseThrough, FailedLoginIsNotPooled) {
  Server server;
  pool::Pool pool;
  Lessee me;
  auto l = server.leasing(3);
  l.login = ssh::auth_data::Key{ssh::key_source::File{server.sshd.dir() / "missing"}, {}};
  auto got = me.lease(pool, std::move(l), server.kh);
  ASSERT_FALSE(got.ok());
  EXPECT_TRUE(got.error().is<ssh::close::KeyFileMissing>()) << ssh::debug(got.error());
  EXPECT_EQ(pool.entries(), 0u);
}

TEST(LeaseThrough, SavedJumpHostIsPooledAndReleasedAfterItsUser) {
  Server hop, target;
  // The final server's key must be known too; both use the one known-hosts file of the test.
  t::write_file(hop.kh.own,
                hop.sshd.known_hosts_line() + "\n" + target.sshd.known_hosts_line() + "\n");
  pool::Pool pool;
  Lessee me;

  auto l = target.leasing(8);
  l.upstream = through("bastion", hop.leasing(7));
  auto way = way_of(l.upstream);
  EXPECT_EQ(way, " > saved 7 " + hop.target().display());
  auto got = me.lease(pool, std::move(l), hop.kh);
  ASSERT_TRUE(got.ok()) << ssh::debug(got.error());
  auto record = got.value();
  ASSERT_EQ(record->hops.size(), 1u);
  EXPECT_EQ(record->way, way);
  EXPECT_TRUE(pool.has_live(7, hop.target(), ""));
  EXPECT_TRUE(pool.has_live(8, target.target(), way));

  // A second route through the same saved hop reuses it.
  auto l2 = target.leasing(9);
  l2.upstream = through("bastion", hop.leasing(7));
  auto second = me.lease(pool, std::move(l2), hop.kh);
  ASSERT_TRUE(second.ok()) << ssh::debug(second.error());
  EXPECT_EQ(second.value()->hops.front(), record->hops.front());
  EXPECT_EQ(hop.logins(1), 1);
  EXPECT_EQ(target.logins(2), 2);

  // The hop outlives its first user while the second still runs through it.
  record.reset();
  got = base::err(ssh::CloseReason(ssh::close::ByUser{}));
  EXPECT_TRUE(eventually([&] { return target.disconnects() == 1; }));
  EXPECT_TRUE(pool.has_live(7, hop.target(), ""));

  // The last user gone: the connection says goodbye through the jump host, which then goes
  // too; the goodbye is never cut short by the hop closing under it.
  second = base::err(ssh::CloseReason(ssh::close::ByUser{}));
  EXPECT_TRUE(eventually([&] { return target.disconnects() == 2 && hop.ended() == 1; }))
      << target.sshd.log() << hop.sshd.log();
  EXPECT_FALSE(pool.has_live(7, hop.target(), ""));
}

TEST(LeaseThrough, HopFailureNamesTheHop) {
  Server target;
  pool::Pool pool;
  Lessee me;
  Leasing hop;
  hop.login = target.auth();
  hop.target = {"127.0.0.1", target.sshd.user(), static_cast<std::uint16_t>(t::free_port())};
  hop.id = 4;
  auto l = target.leasing(8);
  l.upstream = through("bastion", std::move(hop));
  auto got = me.lease(pool, std::move(l), target.kh);
  ASSERT_FALSE(got.ok());
  auto* h = got.error().get<ssh::close::Hop>();
  ASSERT_TRUE(h) << ssh::debug(got.error());
  EXPECT_EQ(h->name, "bastion");
  EXPECT_EQ(h->id, std::optional<std::uint64_t>(4));
  EXPECT_TRUE(h->reason->is<ssh::close::Unreachable>()) << ssh::debug(got.error());
  EXPECT_EQ(pool.entries(), 0u);
}

// The log says why a login went nowhere in words a person reads, not in the program's shapes.
TEST(LeaseThrough, AFailedLoginIsLoggedInWords) {
  bool mine = false;
  auto& kept = t::kept_log(&mine);
  ASSERT_TRUE(mine) << "another logger took the process first";
  log::set_level(log::Level::Info);
  kept.clear();
  Server server;
  pool::Pool pool;
  Lessee me;
  auto l = server.leasing(3);
  l.target.port = static_cast<std::uint16_t>(t::free_port());
  ASSERT_FALSE(me.lease(pool, std::move(l), server.kh).ok());
  std::string said;
  for (const auto& line : kept.messages())
    if (line.find("not connected") != std::string::npos && line.starts_with("pool: ")) said = line;
  EXPECT_NE(said.find("refused the connection"), std::string::npos) << said;
  EXPECT_EQ(said.find("Unreachable"), std::string::npos) << said;
  EXPECT_EQ(said.find('{'), std::string::npos) << said;
}

TEST(PoolConnect, ReportsTheLoginThenReady) {
  Server server;
  pool::Pool pool;
  auto rx = pool::connect(pool, server.leasing(1), server.kh);
  std::vector<std::size_t> kinds;
  std::shared_ptr<pool::Shared> ready;
  while (auto e = rx.pop_for(10s)) {
    kinds.push_back(e->index());
    if (auto* r = std::get_if<lease::Ready>(&*e)) {
      ready = r->shared;
      break;
    }
    if (auto* f = std::get_if<lease::Failed>(&*e)) FAIL() << ssh::debug(f->reason);
  }
  ASSERT_TRUE(ready);
  // Connecting and logging in came before the result.
  EXPECT_EQ(kinds, (std::vector<std::size_t>{1, 3, 7}));
  EXPECT_EQ(pool.lease(1, server.target(), ""), ready);
}

TEST(Upstream, Way) {
  ssh::Proxy proxy;
  proxy.protocol = ssh::ProxyProtocol::Http;
  proxy.user = "u";
  proxy.host = "px";
  proxy.port = 3128;
  Leasing hop;
  hop.target = {"bastion", "ops", 22};
  hop.id = 7;
  hop.upstream = std::make_unique<Upstream>(Upstream{upstream::Proxy{proxy}});
  Upstream saved{upstream::Saved{"b", std::move(hop)}};
  EXPECT_EQ(saved.way(), "proxy Http u@px:3128 > saved 7 ops@bastion:22");
  Upstream typed{upstream::Typed{{"10.0.0.5", "ops", 22}, {}, nullptr}};
  EXPECT_EQ(typed.way(), " > ops@10.0.0.5:22");
  EXPECT_EQ(Upstream{upstream::Direct{}}.way(), "");
}

}  // namespace
}  // namespace tarnwick::session
