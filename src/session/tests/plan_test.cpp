/*
 * Checks how a catalogue of connections is turned into what a login needs: key files,
 * authentication data, the text that names the way, and the chain of upstream hops. HomeIs sets
 * the home directory for a scope, so that tildes and default keys resolve against a known folder.
 * routed_catalogue() supplies the shared routes; the upstream tests resolve a route by id first
 * and then pass it to plan::upstream with the catalogue, the hop logins and a default user. One
 * test holds the way text of that result against the one from plan::way_of, so that the two cannot
 * drift apart.
 */
#include "session/remote/plan.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "session/tests/home_is.hpp"
#include "testing/process.hpp"

namespace tarnwick::session {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using config::AuthKind;

using test::HomeIs;

// The protocol stays at its default, which is SSH: tests call ssh() on the result and replace
// protocol where they need another kind.
config::Connection ssh_conn(std::uint64_t id, std::string host, std::string user,
                            std::uint16_t port = 22) {
  config::Connection c;
  c.id = id;
  c.name = "c" + std::to_string(id);
  c.host = std::move(host);
  c.user = std::move(user);
  c.port = port;
  return c;
}

TEST(PlanExpandHome, OnlyALeadingTildeComponent) {
  struct Case {
    std::optional<fs::path> home;
    fs::path in, out;
  } cases[] = {
      {"/home/a", "~/k", "/home/a/k"}, {"/home/a", "~", "/home/a"},
      {"/home/a", "~bob/k", "~bob/k"}, {"/home/a", "k~", "k~"},
      {"/home/a", "/x/~/k", "/x/~/k"}, {"/home/a", "", ""},
      {std::nullopt, "~/k", "~/k"},
  };
  for (const auto& c : cases) {
    HomeIs home(c.home);
    EXPECT_EQ(plan::expand_home(c.in), c.out) << c.in;
  }
}

TEST(PlanKeys, ExplicitFilesThenDefaultsThatAreRegularFiles) {
  t::TempDir dir("tarnwick-plan-home");
  auto ssh = dir.path() / ".ssh";
  fs::create_directories(ssh);
  enum Kind { File, Directory, Dangling, None };
  // Clears the name first, since the cases reuse one folder and a file left by the case before
  // would count as a present key. None leaves the name absent.
  auto make = [&](const char* name, Kind k) {
    auto p = ssh / name;
    fs::remove_all(p);
    if (k == File) t::write_file(p, "key\n");
    if (k == Directory) fs::create_directory(p);
    if (k == Dangling) fs::create_symlink(ssh / "nowhere", p);
  };
  // Listed files come first in their given order, unchecked: ~/a does not exist and still appears
  // twice. The defaults that exist follow, ed25519 before ecdsa, less those already listed:
  // id_rsa, named as ~/.ssh/id_rsa, is recognised after expansion and not added again. A directory
  // or a link to nothing does not count as a default key.
  struct Case {
    const char* name;
    Kind ed, ecdsa, rsa;
    std::vector<fs::path> identity;
    std::vector<fs::path> want;  // relative to the home
  } cases[] = {
      {"all present, one listed",
       File,
       File,
       File,
       {"~/.ssh/id_rsa"},
       {".ssh/id_rsa", ".ssh/id_ed25519", ".ssh/id_ecdsa"}},
      {"listed twice stays twice", File, None, None, {"~/a", "~/a"}, {"a", "a", ".ssh/id_ed25519"}},
      {"directory and dangling link", Directory, Dangling, File, {}, {".ssh/id_rsa"}},
      {"none present", None, None, None, {}, {}},
  };
  HomeIs home(dir.path());
  for (const auto& c : cases) {
    make("id_ed25519", c.ed);
    make("id_ecdsa", c.ecdsa);
    make("id_rsa", c.rsa);
    auto conn = ssh_conn(1, "h", "u");
    conn.ssh()->identity_files = c.identity;
    std::vector<fs::path> want;
    for (const auto& w : c.want) want.push_back(dir.path() / w);
    EXPECT_EQ(plan::auto_keys(conn), want) << c.name;
  }

  // A typed jump host takes its files from the client configuration; telnet only defaults.
  make("id_ed25519", File);
  // The Host block matches gw alone, so gw gets the configured key before the default one, and
  // other gets just the default.
  auto config = config::SshConfig::parse("Host gw\n  IdentityFile ~/gw_key\n", ssh);
  EXPECT_EQ(plan::hop_keys("gw", config),
            (std::vector<fs::path>{dir.path() / "gw_key", ssh / "id_ed25519"}));
  EXPECT_EQ(plan::hop_keys("other", config), (std::vector<fs::path>{ssh / "id_ed25519"}));
  auto telnet = ssh_conn(2, "h", "u");
  telnet.protocol = config::TelnetOptions{};
  EXPECT_EQ(plan::auto_keys(telnet), (std::vector<fs::path>{ssh / "id_ed25519"}));
}

TEST(PlanAuth, ByConnectionKindAndLoginKind) {
  t::TempDir dir("tarnwick-plan-auth");
  HomeIs home(dir.path());  // no default keys
  enum class Want { Password, EmptyPassword, Key, KeyText, Auto, AutoEmpty };
  // Each SSH case carries a key path and an identity file whatever its kind, so the result shows
  // which of them the kind picks.
  auto with = [](AuthKind k) {
    auto c = ssh_conn(1, "h", "u");
    c.ssh()->auth = k;
    c.ssh()->key_path = "~/id_work";
    c.ssh()->identity_files = {"/keys/a"};
    return c;
  };
  auto telnet = [](config::TelnetLogin l) {
    auto c = ssh_conn(2, "h", "u");
    c.protocol = config::TelnetOptions{l, std::nullopt};
    return c;
  };
  auto serial = ssh_conn(3, "", "");
  serial.protocol = config::SerialOptions{};
  base::SecretBytes key_text("-----BEGIN KEY-----\n");
  struct Case {
    const char* name;
    config::Connection conn;
    bool secret;
    bool key;
    Want want;
  } cases[] = {
      {"ssh password", with(AuthKind::Password), true, false, Want::Password},
      {"ssh password, none typed", with(AuthKind::Password), false, false, Want::EmptyPassword},
      {"ssh key file", with(AuthKind::Key), true, false, Want::Key},
      {"ssh vault key", with(AuthKind::Key), false, true, Want::KeyText},
      {"ssh auto", with(AuthKind::Auto), true, false, Want::Auto},
      {"ssh credential not applied", with(AuthKind::Credential), true, false, Want::Auto},
      {"telnet password", telnet(config::TelnetLogin::Password), true, false, Want::Password},
      {"telnet credential, none", telnet(config::TelnetLogin::Credential), false, false,
       Want::AutoEmpty},
      {"telnet manual", telnet(config::TelnetLogin::Manual), true, false, Want::AutoEmpty},
      {"serial", serial, true, false, Want::AutoEmpty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<base::SecretBytes> secret;
    if (c.secret) secret = base::SecretBytes("hunter2");
    // The same secret plays two parts: for a password login it is the password, for a key file the
    // passphrase. A key text given by pointer takes the place of the key path. Telnet manual and
    // serial ignore the secret and get Auto without keys.
    auto auth = plan::auth_for(c.conn, c.key ? &key_text : nullptr, std::move(secret));
    switch (c.want) {
      case Want::Password:
      case Want::EmptyPassword: {
        auto* p = std::get_if<ssh::auth_data::Password>(&auth);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->password.view(), c.want == Want::Password ? "hunter2" : "");
        break;
      }
      case Want::Key:
      case Want::KeyText: {
        auto* k = std::get_if<ssh::auth_data::Key>(&auth);
        ASSERT_NE(k, nullptr);
        if (c.want == Want::Key) {
          auto* f = std::get_if<ssh::key_source::File>(&k->source);
          ASSERT_NE(f, nullptr);
          EXPECT_EQ(f->path, dir.path() / "id_work");
          ASSERT_TRUE(k->passphrase);
          EXPECT_EQ(k->passphrase->view(), "hunter2");
        } else {
          auto* tx = std::get_if<ssh::key_source::Text>(&k->source);
          ASSERT_NE(tx, nullptr);
          EXPECT_EQ(tx->text.view(), key_text.view());
          EXPECT_FALSE(k->passphrase);
        }
        break;
      }
      case Want::Auto:
      case Want::AutoEmpty: {
        auto* a = std::get_if<ssh::auth_data::Auto>(&auth);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->keys, c.want == Want::Auto ? std::vector<fs::path>{"/keys/a"}
                                                : std::vector<fs::path>{});
        break;
      }
    }
  }
}

// A catalogue with proxy 1 (HTTP u@px:3128), saved jump host 7 (ops@bastion:22) behind it,
// and connections routed in every way a way text can take.
config::Connections routed_catalogue() {
  config::Connections cat;
  config::network::Proxy px;
  px.id = 1;
  px.name = "office";
  px.host = "px";
  px.port = 3128;
  px.user = "u";
  cat.proxies.push_back(px);
  auto bastion = ssh_conn(7, "bastion", "ops");
  bastion.name = "bastion";
  bastion.proxy = 1;
  cat.connections.push_back(bastion);
  auto behind = ssh_conn(8, "db", "me");
  behind.jump = config::Jump::saved(7);
  behind.proxy = 1;  // not used: the jump host's own road counts
  cat.connections.push_back(behind);
  cat.connections.push_back(ssh_conn(9, "plain", "me"));
  auto a = ssh_conn(10, "a", "me");
  // 10 goes through 11 and 11 through 10, so following the jumps would not end.
  a.jump = config::Jump::saved(11);
  auto b = ssh_conn(11, "b", "me");
  b.jump = config::Jump::saved(10);
  cat.connections.push_back(a);
  cat.connections.push_back(b);
  auto typed = ssh_conn(12, "inner", "me");
  // Two hops in travel order, parted by a comma: the first has no user and the second no port, so
  // the tests can see both filled in.
  typed.jump = config::Jump::manual("gw:2222, root@[fe80::1]");
  cat.connections.push_back(typed);
  auto line = ssh_conn(13, "", "");
  line.protocol = config::SerialOptions{};
  line.proxy = 1;
  cat.connections.push_back(line);
  auto lost = ssh_conn(14, "x", "me");
  lost.proxy = 99;
  cat.connections.push_back(lost);
  return cat;
}

TEST(PlanWay, OfTheCatalogueRoute) {
  auto cat = routed_catalogue();
  // The text starts with the proxy, or with nothing, and adds " > " before each hop; that is why
  // 12 begins with a separator. The connection's own target is not part of it. An empty text is a
  // direct way, while nullopt means that no way can be made out, so the two must stay apart.
  struct Case {
    std::uint64_t id;
    std::optional<std::string> want;
  } cases[] = {
      {7, "proxy Http u@px:3128"},
      {8, "proxy Http u@px:3128 > saved 7 ops@bastion:22"},
      {9, ""},
      {10, std::nullopt},  // a circle
      {12, " > me@gw:2222 > root@[fe80::1]:22"},
      {13, ""},
      {14, std::nullopt},  // its proxy is gone
  };
  for (const auto& c : cases) EXPECT_EQ(plan::way_of(cat, *cat.get(c.id)), c.want) << c.id;
}

TEST(PlanUpstream, TakesHopLoginsInOrderAndMatchesTheWay) {
  auto cat = routed_catalogue();
  auto route = cat.route(8);
  ASSERT_TRUE(route.ok());
  // Hop 7 appears twice: the first login is taken, the second waits for a later occurrence.
  std::vector<plan::HopLogin> logins;
  logins.push_back({7, ssh::auth_data::Password{base::SecretBytes("first")}, 1});
  logins.push_back({7, ssh::auth_data::Password{base::SecretBytes("second")}, 2});
  auto up = plan::upstream(cat, *route, base::SecretBytes("proxy-pw"), "me", logins, {});
  ASSERT_TRUE(up.ok());
  EXPECT_EQ(up->way(), plan::way_of(cat, *cat.get(8)));
  // The chain is read from the target backwards: the outermost value is the hop nearest to the
  // target, and the proxy sits inside that hop's own leasing.
  auto& saved = std::get<upstream::Saved>(up->v);
  EXPECT_EQ(saved.name, "bastion");
  ASSERT_TRUE(saved.leasing.login);
  EXPECT_EQ(std::get<ssh::auth_data::Password>(*saved.leasing.login).password.view(), "first");
  auto& proxy = std::get<upstream::Proxy>(saved.leasing.upstream->v).proxy;
  ASSERT_TRUE(proxy.password);
  EXPECT_EQ(proxy.password->view(), "proxy-pw");
  // Taking a login removes it from the caller's vector, so what stays is attempt 2.
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].attempt, 2u);

  // Without a recorded login the hop may only be reused from the pool.
  auto again = plan::upstream(cat, *route, std::nullopt, "me", logins = {}, {});
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(std::get<upstream::Saved>(again->v).leasing.login);
}

TEST(PlanUpstream, TypedHopWithoutUserTakesTheDefaultUser) {
  auto cat = routed_catalogue();
  auto route = cat.route(12);
  ASSERT_TRUE(route.ok());
  std::vector<plan::HopLogin> none;
  auto up = plan::upstream(cat, *route, std::nullopt, "deploy", none, {});
  ASSERT_TRUE(up.ok());
  EXPECT_EQ(up->way(), " > deploy@gw:2222 > root@[fe80::1]:22");
  // gw is the first hop but lies innermost; fe80::1, the last hop, is outside. The default user
  // deploy fills in gw alone, as root was typed for the other.
  auto& outer = std::get<upstream::Typed>(up->v);
  EXPECT_EQ(outer.target, (ssh::Target{"fe80::1", "root", 22}));
  EXPECT_EQ(std::get<upstream::Typed>(outer.upstream->v).target,
            (ssh::Target{"gw", "deploy", 2222}));
}

TEST(PlanUpstream, AHopOrProxyGoneSinceTheRouteWasResolvedFails) {
  using Kind = config::network::RouteError::Kind;
  // The route is resolved once on the full catalogue; the copies below then lose one entry each,
  // so the loss is met while the chain is built.
  auto cat = routed_catalogue();
  auto route = cat.route(8);
  ASSERT_TRUE(route.ok());
  std::vector<plan::HopLogin> none;

  auto no_proxy = cat;
  no_proxy.remove_proxy(1);
  auto a = plan::upstream(no_proxy, *route, base::SecretBytes("pw"), "me", none, {});
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error().kind, Kind::MissingProxy);
  // The error names 7, the jump host whose proxy is gone, not connection 8, whose route was asked
  // for.
  EXPECT_EQ(a.error().connection, 7u);

  auto no_hop = cat;
  no_hop.remove(7);
  auto b = plan::upstream(no_hop, *route, std::nullopt, "me", none, {});
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(b.error().kind, Kind::Missing);
  EXPECT_EQ(b.error().connection, 7u);
}

}  // namespace
}  // namespace tarnwick::session
