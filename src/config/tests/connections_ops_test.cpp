// Operations on a loaded catalogue: ids, upserts, removals and what they detach, usage
// counts, search, the effective login and routes through jump hosts and proxies.

#include <gtest/gtest.h>

#include "config/connections.hpp"

namespace tarnwick::config {
namespace {

using network::RouteError;
using network::RouteHop;
using Kind = RouteError::Kind;

// Exercises the in-memory operations of Connections on small hand-built catalogues, without
// parsing or disk access. The helpers derive name, host and user from the id, so an expected value
// such as u3 shows which record it came from. Tests fill the catalogue through the upsert methods
// or assign its vectors directly, which allows duplicate ids and dangling references, then check
// the returned value and the records that remain. The route tests share one fixture holding both
// the working paths and the failing ones.
Connection ssh(uint64_t id, std::string name = {}) {
  Connection c;
  c.id = id;
  c.name = name.empty() ? "c" + std::to_string(id) : std::move(name);
  c.host = "h" + std::to_string(id);
  c.user = "u" + std::to_string(id);
  return c;
}

// Keeps the name, host and user that ssh() derives and swaps only the protocol options.
Connection telnet(uint64_t id) {
  Connection c = ssh(id);
  c.protocol = TelnetOptions{};
  return c;
}

// Keeps the stored order, so comparing the result checks positions as well as membership.
std::vector<uint64_t> ids(const Connections& cat) {
  std::vector<uint64_t> out;
  for (const auto& c : cat.connections) out.push_back(c.id);
  return out;
}

TEST(CatalogueOps, NextIdsFollowTheLargest) {
  Connections cat;
  EXPECT_EQ(cat.next_id(), 1u);
  EXPECT_EQ(cat.next_proxy_id(), 1u);
  EXPECT_EQ(cat.next_credential_id(), 1u);
  // The order matters: the largest id plus one is 10, while the last id plus one would be 5 and
  // the count plus one 4.
  for (uint64_t id : {3, 9, 4}) cat.upsert(ssh(id));
  EXPECT_EQ(cat.next_id(), 10u);
  cat.remove(9);
  // The highest id ever used is not remembered: with 9 gone the largest is 4, so 5 comes next.
  // Code that holds on to ids of removed records must expect them to be given out again.
  EXPECT_EQ(cat.next_id(), 5u);
  cat.upsert_proxy(network::Proxy{.id = 6});
  cat.upsert_credential(Credential{.id = 2});
  EXPECT_EQ(cat.next_proxy_id(), 7u);
  EXPECT_EQ(cat.next_credential_id(), 3u);
}

// Group names are compared with case, so Work and work are two groups. A connection without a
// group adds none, and saving the same one twice adds no duplicate.
TEST(CatalogueOps, UpsertGrowsGroupsAndReplacesInPlace) {
  Connections cat;
  Connection a = ssh(1);
  a.group = "Work";
  cat.upsert(a);
  Connection b = ssh(2);
  b.group = "work";
  cat.upsert(b);
  cat.upsert(ssh(3));
  cat.upsert(a);
  EXPECT_EQ(cat.groups, (std::vector<std::string>{"Work", "work"}));
  Connection changed = ssh(1, "renamed");
  // The replacement has no group, yet Work stays in the list: a group outlives its last member,
  // here and after the removal below.
  cat.upsert(changed);
  EXPECT_EQ(ids(cat), (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(cat.get(1)->name, "renamed");
  cat.remove(2);
  EXPECT_EQ(cat.groups, (std::vector<std::string>{"Work", "work"}));
  EXPECT_EQ(ids(cat), (std::vector<uint64_t>{1, 3}));
}

TEST(CatalogueOps, LookupsTakeTheFirstAndRemovalsTakeAll) {
  Connections cat;
  // Assigned directly, because upsert would replace the first record with id 1 instead of adding a
  // second.
  cat.connections = {ssh(1, "first"), ssh(1, "second"), ssh(2)};
  EXPECT_EQ(cat.get(1)->name, "first");
  EXPECT_EQ(cat.get(7), nullptr);
  cat.remove(1);
  EXPECT_EQ(ids(cat), (std::vector<uint64_t>{2}));
  cat.keys = {StoredKey{.id = "k1", .name = "a"}, StoredKey{.id = "k1", .name = "b"}};
  EXPECT_EQ(cat.key("k1")->name, "a");
  EXPECT_EQ(cat.key("K1"), nullptr);
}

TEST(CatalogueOps, RemovingAProxyDetachesItsUsers) {
  Connections cat;
  cat.upsert_proxy(network::Proxy{.id = 2});
  Connection a = ssh(1), b = ssh(2), c = ssh(3);
  // Proxy 5 doesn't exist. It shows that removing proxy 2 clears references to that id alone and
  // leaves other ones as they are, dangling or not.
  a.proxy = 2, b.proxy = 2, c.proxy = 5;
  cat.connections = {a, b, c};
  EXPECT_EQ(cat.proxy_users(2), 2u);
  cat.remove_proxy(2);
  EXPECT_EQ(cat.proxy(2), nullptr);
  EXPECT_EQ(cat.proxy_users(2), 0u);
  EXPECT_FALSE(cat.get(1)->proxy);
  EXPECT_EQ(cat.get(3)->proxy, 5u);
}

// Credential 4 is used by SSH A and telnet B and merely held by SSH C.
Connections credential_catalogue(CredentialKind kind) {
  Connections cat;
  Connection a = ssh(1), b = telnet(2), c = ssh(3);
  a.ssh()->auth = AuthKind::Credential;
  a.ssh()->credential = 4;
  // A key path of its own lets the effective test see that the credential's key settings replace
  // it.
  a.ssh()->key_path = "/own/key";
  b.telnet()->login = TelnetLogin::Credential;
  b.telnet()->credential = 4;
  c.ssh()->credential = 4;
  cat.connections = {a, b, c};
  // key_id is filled in for kind Key alone, and key_path is left unset for both kinds.
  cat.credentials = {Credential{
      .id = 4,
      .name = "d",
      .user = "deploy",
      .kind = kind,
      .key_id = kind == CredentialKind::Key ? std::optional<std::string>("k1") : std::nullopt}};
  return cat;
}

TEST(CatalogueOps, CredentialUsersAndRemoval) {
  Connections cat = credential_catalogue(CredentialKind::Password);
  EXPECT_EQ(cat.credential_users(4), (std::vector<uint64_t>{1, 2}));
  // Works on a copy, since the removal below expects connection 1 to have its own user u1 still.
  Connections other = cat;
  Credential renamed = cat.credentials[0];
  renamed.user = "newname";
  other.upsert_credential(renamed);
  // Saving a credential copies its user into the connections that log in with it. Connection 3
  // holds the id without using it and keeps u3.
  EXPECT_EQ(other.get(1)->user, "newname");
  EXPECT_EQ(other.get(2)->user, "newname");
  EXPECT_EQ(other.get(3)->user, "u3");

  // Returns the ids of the connections it changed. SSH falls back to Auto and telnet to Password,
  // and both lose the reference.
  EXPECT_EQ(cat.remove_credential(4), (std::vector<uint64_t>{1, 2}));
  EXPECT_TRUE(cat.credentials.empty());
  EXPECT_EQ(cat.get(1)->ssh()->auth, AuthKind::Auto);
  EXPECT_FALSE(cat.get(1)->ssh()->credential);
  EXPECT_EQ(cat.get(1)->user, "u1");
  EXPECT_EQ(cat.get(2)->telnet()->login, TelnetLogin::Password);
  EXPECT_FALSE(cat.get(2)->telnet()->credential);
  // The unused reference is not cleared, so it now names a credential that is gone.
  EXPECT_EQ(cat.get(3)->ssh()->credential, 4u);
  EXPECT_TRUE(cat.remove_credential(99).empty());
}

// effective returns an adjusted copy: it takes user, method and key from the credential if the
// connection uses one.
TEST(CatalogueOps, EffectiveAppliesTheCredential) {
  Connections keyed = credential_catalogue(CredentialKind::Key);
  Connection a = keyed.effective(*keyed.get(1));
  EXPECT_EQ(a.user, "deploy");
  EXPECT_EQ(a.ssh()->auth, AuthKind::Key);
  EXPECT_EQ(a.ssh()->key_id, "k1");
  EXPECT_FALSE(a.ssh()->key_path) << "replaced even though the credential has none";
  EXPECT_EQ(a.ssh()->credential, 4u);
  EXPECT_EQ(a.name, "c1");

  // Telnet has no key login, so a Key credential is not applied: the login becomes Password, the
  // reference goes and the connection's own user stays.
  Connection b = keyed.effective(*keyed.get(2));
  EXPECT_EQ(b.telnet()->login, TelnetLogin::Password);
  EXPECT_FALSE(b.telnet()->credential);
  EXPECT_EQ(b.user, "u2");

  Connection c = keyed.effective(*keyed.get(3));
  EXPECT_FALSE(c.ssh()->credential);
  EXPECT_EQ(keyed.get(3)->ssh()->credential, 4u) << "the catalogue keeps its own record";

  Connections password = credential_catalogue(CredentialKind::Password);
  Connection bp = password.effective(*password.get(2));
  EXPECT_EQ(bp.user, "deploy");
  EXPECT_EQ(bp.telnet()->login, TelnetLogin::Password);
  // Unlike with the Key credential above, the reference stays here because the credential does
  // apply.
  EXPECT_EQ(bp.telnet()->credential, 4u);
  EXPECT_EQ(password.effective(*password.get(1)).ssh()->auth, AuthKind::Password);

  // A reference to a vanished credential gives the same fallback as removing it: Auto with the
  // connection's own user.
  Connections gone = credential_catalogue(CredentialKind::Key);
  gone.credentials.clear();
  Connection ag = gone.effective(*gone.get(1));
  EXPECT_EQ(ag.ssh()->auth, AuthKind::Auto);
  EXPECT_FALSE(ag.ssh()->credential);
  EXPECT_EQ(ag.user, "u1");

  // A serial connection has no login to fill in and comes back unchanged.
  Connection serial = ssh(9);
  serial.protocol = SerialOptions{.device = "/dev/x"};
  EXPECT_EQ(gone.effective(serial), serial);
}

TEST(CatalogueOps, KeyAndJumpUsers) {
  Connections cat;
  Connection key = ssh(1), autokey = ssh(2), jumper = ssh(3), typed = ssh(4);
  key.ssh()->auth = AuthKind::Key;
  key.ssh()->key_id = "k1";
  autokey.ssh()->auth = AuthKind::Auto;
  autokey.ssh()->key_id = "k1";
  jumper.jump = Jump::saved(5);
  // h5 is also the host of connection 5, but a typed jump is mere text and doesn't count as a use
  // of that record.
  typed.jump = Jump::manual("h5");
  cat.connections = {key, autokey, jumper, typed, ssh(5)};
  cat.credentials = {Credential{.id = 1, .kind = CredentialKind::Key, .key_id = "k1"},
                     Credential{.id = 2, .kind = CredentialKind::Password, .key_id = "k1"}};
  // Connection 1 and credential 1 make two. Connection 2 and credential 2 hold k1 as well, but log
  // in by another method.
  EXPECT_EQ(cat.key_users("k1"), 2u);
  EXPECT_EQ(cat.jump_users(5), 1u);
  EXPECT_EQ(cat.jump_users(4), 0u);
}

TEST(CatalogueOps, Search) {
  Connections cat;
  Connection a = ssh(1, "Web front"), b = ssh(2, "db"), c = ssh(3, "cache"), d = ssh(4, "x");
  a.group = "Prod";
  b.group = "Prod";
  b.note = "serves the WEB";
  c.host = "webcache";
  d.user = "İWEB";  // full lower-casing turns İ into i + combining dot
  // Each connection has "web" in a different field: name, note, host and user, in that order.
  cat.connections = {a, b, c, d};
  auto found = [&](std::optional<std::string> group, std::string_view text) {
    std::vector<uint64_t> out;
    for (const auto& conn : cat.search(std::move(group), text)) out.push_back(conn.id);
    return out;
  };
  // The text is trimmed and compared without case; nullopt means no group filter.
  EXPECT_EQ(found(std::nullopt, "  WEB \t"), (std::vector<uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(found("Prod", ""), (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(found("prod", ""), (std::vector<uint64_t>{}));
  // An empty group is a filter of its own and selects the connections without a group. Group
  // names, unlike the text, must match in case.
  EXPECT_EQ(found("", ""), (std::vector<uint64_t>{3, 4}));
  EXPECT_EQ(found("Prod", "front"), (std::vector<uint64_t>{1}));
  EXPECT_EQ(found(std::nullopt, "i\u0307web"), (std::vector<uint64_t>{4}));
}

struct RouteFixture : testing::Test {
  void SetUp() override {
    Connection a = ssh(1);  // A: proxy 3, no jump
    a.proxy = 3;
    Connection b = ssh(2);  // B: through A, names a proxy of its own
    b.jump = Jump::saved(1);
    // There is no proxy 99. The route to B still has to work, because the proxy comes from A, the
    // first connection in the chain.
    b.proxy = 99;
    Connection c = ssh(3);  // C: two typed hops
    c.jump = Jump::manual("ops@bastion:2222, gw");
    c.proxy = 3;
    Connection d = ssh(4);  // D: itself
    d.jump = Jump::saved(4);
    Connection e = ssh(5), f = ssh(6);  // E <-> F
    e.jump = Jump::saved(6);
    f.jump = Jump::saved(5);
    Connection t = telnet(7);
    Connection g = ssh(8);  // G: through the telnet T
    g.jump = Jump::saved(7);
    Connection tt = telnet(9);  // a telnet connection through SSH A
    tt.jump = Jump::saved(1);
    Connection lost = ssh(10);  // a proxy that was deleted
    lost.proxy = 42;
    Connection lost_via = ssh(11);
    lost_via.proxy = 42;
    lost_via.jump = Jump::saved(1);
    Connection bad = ssh(12);
    bad.jump = Jump::manual("gw, @bastion");
    Connection bad_and_lost = bad;
    bad_and_lost.id = 13;
    bad_and_lost.proxy = 42;
    Connection orphan = ssh(14);
    orphan.jump = Jump::saved(50);
    cat.connections = {a, b, c, d, e, f, t, g, tt, lost, lost_via, bad, bad_and_lost, orphan};
    // Only proxy 3 exists, so 42 and 99 are dangling.
    cat.proxies = {network::Proxy{.id = 3}};
  }
  Connections cat;
};

RouteHop saved(uint64_t id) { return RouteHop{RouteHop::Saved{id}}; }
// An empty user stands for a hop typed without one.
RouteHop manual(std::optional<std::string> user, std::string host, uint16_t port) {
  return RouteHop{RouteHop::Manual{network::Hop{std::move(user), std::move(host), port}}};
}

TEST_F(RouteFixture, Routes) {
  using network::Route;
  EXPECT_EQ(cat.route(1), (Route{3, {saved(1)}}));
  EXPECT_EQ(cat.route(2), (Route{3, {saved(1), saved(2)}}));
  // No saved connection comes before the typed hops, so the connection's own proxy 3 applies. A
  // hop without a port gets 22.
  EXPECT_EQ(cat.route(3),
            (Route{3, {manual("ops", "bastion", 2222), manual(std::nullopt, "gw", 22), saved(3)}}));
  // Telnet can be the end of a route, though not a hop on the way, as the NotSsh case below shows.
  EXPECT_EQ(cat.route(9), (Route{3, {saved(1), saved(9)}}));
  EXPECT_EQ(cat.route(11), (Route{3, {saved(1), saved(11)}}));
}

TEST_F(RouteFixture, RouteErrors) {
  struct Case {
    uint64_t id;
    RouteError error;
  };
  // The id names the record at fault: NotSsh gives the telnet hop 7 rather than 8, and Missing
  // gives the id that wasn't found. Connection 13 has both a bad hop and a lost proxy, and the
  // proxy is reported.
  const Case cases[] = {
      {4, {Kind::Cycle, 4, {}}},
      {5, {Kind::Cycle, 5, {}}},
      {8, {Kind::NotSsh, 7, {}}},
      {10, {Kind::MissingProxy, 10, {}}},
      {12, {Kind::BadHop, 12, {"@bastion"}}},
      {13, {Kind::MissingProxy, 13, {}}},
      {14, {Kind::Missing, 50, {}}},
      {77, {Kind::Missing, 77, {}}},
  };
  for (const auto& c : cases) {
    auto r = cat.route(c.id);
    ASSERT_FALSE(r.ok()) << c.id;
    EXPECT_EQ(r.error(), c.error) << c.id;
  }
  // Unlike removing a proxy, removing a connection leaves the jumps through it in place, so the
  // route to 2 now reports 1 as missing.
  cat.remove(1);
  auto r = cat.route(2);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), (RouteError{Kind::Missing, 1, {}}));
}

}  // namespace
}  // namespace tarnwick::config
