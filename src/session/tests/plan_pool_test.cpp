#include <gtest/gtest.h>

#include "session/remote/lease.hpp"
#include "session/remote/plan.hpp"
#include "session/tests/remote_peers.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;
using test::Server;
namespace t = tarnwick::testing;
namespace fs = std::filesystem;

config::Connection saved(std::uint64_t id, const Server& s) {
  config::Connection c;
  c.id = id;
  c.name = "server " + std::to_string(id);
  c.host = "127.0.0.1";
  c.port = static_cast<std::uint16_t>(s.sshd.port());
  c.user = s.sshd.user();
  return c;
}

// The pool is asked with the catalogue's way text: it must be the very text the route pooled
// the connection under, and a change of the jump host's own road must make it another one.
TEST(PlanPool, TheCatalogueWayFindsTheConnectionLeasedThroughAJumpHost) {
  Server a, b;
  t::write_file(a.kh.own, a.sshd.known_hosts_line() + "\n" + b.sshd.known_hosts_line() + "\n");
  // The final server's key asks for its passphrase on the way: the question names the road.
  // (HOME's own keys may come after it, but this one is tried first.)
  auto key = a.dir / "locked_key";
  fs::copy_file(b.sshd.client_key(), key);
  auto keygen = t::run({"ssh-keygen", "-q", "-p", "-P", "", "-N", "open sesame", "-f", key});
  ASSERT_EQ(keygen.exit_code, 0) << keygen.output;
  auto pub = t::run({"ssh-keygen", "-y", "-f", b.sshd.client_key()});
  ASSERT_EQ(pub.exit_code, 0) << pub.output;
  t::write_file(key.string() + ".pub", pub.output);

  config::Connections cat;
  cat.connections.push_back(saved(1, a));
  auto target = saved(2, b);
  target.jump = config::Jump::saved(1);
  target.ssh()->auth = config::AuthKind::Auto;
  target.ssh()->identity_files = {key};
  cat.connections.push_back(target);
  auto way = plan::way_of(cat, target);
  ASSERT_TRUE(way);

  auto route = cat.route(2);
  ASSERT_TRUE(route.ok());
  std::vector<plan::HopLogin> logins;
  logins.push_back({1, a.auth(), 1});
  auto up = plan::upstream(cat, *route, std::nullopt, target.user, logins, {});
  ASSERT_TRUE(up.ok());
  Leasing final{plan::auth_for(target, nullptr, std::nullopt), plan::target_of(target),
                std::make_unique<Upstream>(std::move(up).value()), 2};

  pool::Pool pool;
  auto rx = pool::connect(pool, std::move(final), a.kh);
  std::shared_ptr<pool::Shared> ready;
  int asked = 0;
  while (auto e = rx.pop_for(30s)) {
    if (auto* s = std::get_if<ssh::event::Secret>(&*e)) {
      ++asked;
      EXPECT_EQ(s->way, *way);
      s->request.reply.send(base::SecretBytes("open sesame"));
    } else if (auto* r = std::get_if<lease::Ready>(&*e)) {
      ready = r->shared;
      break;
    } else if (auto* f = std::get_if<lease::Failed>(&*e)) {
      FAIL() << ssh::debug(f->reason);
    }
  }
  ASSERT_TRUE(ready);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(pool.has_live(2, plan::target_of(target), *way));
  EXPECT_TRUE(pool.has_live(1, plan::target_of(*cat.get(1)), *plan::way_of(cat, *cat.get(1))));

  config::network::Proxy px;
  px.id = 3;
  px.host = "127.0.0.1";
  px.port = 3128;
  cat.proxies.push_back(px);
  cat.get(1)->proxy = 3;
  auto moved = plan::way_of(cat, target);
  ASSERT_TRUE(moved);
  EXPECT_NE(*moved, *way);
  EXPECT_FALSE(pool.has_live(2, plan::target_of(target), *moved));
}

}  // namespace
}  // namespace tarnwick::session
