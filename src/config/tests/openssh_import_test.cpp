// Importing OpenSSH host aliases as saved connections.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "config/openssh_import.hpp"

namespace tarnwick::config {
namespace {

using import::Candidate;
using import::JumpPlan;

// Hosts without a User line take the local user name. Setting USER to a fixed value makes the
// expected addresses the same on every machine, and TearDown restores what was there, including a
// variable that was not set.
struct ImportTest : testing::Test {
  void SetUp() override {
    if (const char* u = getenv("USER")) old_user = u;
    setenv("USER", "me", 1);
  }
  void TearDown() override {
    if (old_user)
      setenv("USER", old_user->c_str(), 1);
    else
      unsetenv("USER");
  }
  static SshConfig config(std::string_view text) { return SshConfig::parse(text, "/nowhere"); }
  std::optional<std::string> old_user;
};

// Each host stands for one situation: db, bastion and gw form a jump cycle, with Bastion written
// in another case; pair and viasix list several hops, some of them unusable; six has an IPv6
// address; cmd uses a ProxyCommand; keyed mixes a key file with none. The tests address the
// candidates by position, so a new host belongs at the end.
constexpr const char* kChain =
    "Host db\n  HostName db.internal\n  ProxyJump Bastion\n"
    "Host bastion\n  HostName gw1\n  User ops\n  ProxyJump gw\n"
    "Host gw\n  HostName gw2\n  Port 2222\n  ProxyJump db\n"
    "Host pair\n  ProxyJump bastion,gw\n"
    "Host six\n  HostName 2001:db8::1\n  User ann\n"
    "Host viasix\n  ProxyJump six, bad piece,,x@y:1\n"
    "Host cmd\n  ProxyCommand nc %h %p\n"
    "Host keyed\n  IdentityFile /k/a\n  IdentityFile none\n";

TEST_F(ImportTest, Candidates) {
  SshConfig c = config(kChain);
  auto list = import::candidates(c, Connections{});
  ASSERT_EQ(list.size(), 8u);
  // The first field is empty because the catalogue has no saved connection that matches. The user
  // and the port come from the defaults, and the jump keeps the alias in lower case.
  EXPECT_EQ(
      list[0],
      (Candidate{
          std::nullopt, JumpPlan{JumpPlan::Alias{"bastion"}}, "db", "db.internal", "me", 22, {}}));
  EXPECT_EQ(list[1].user, "ops");
  EXPECT_EQ(list[2].port, 2222);
  // Several hops are written out as addresses at once: bastion gives ops@gw1:22, and gw, which has
  // no User but Port 2222, gives me@gw2:2222.
  EXPECT_EQ(list[3].jump, (JumpPlan{JumpPlan::Hops{"ops@gw1:22, me@gw2:2222"}}));
  // The IPv6 host gets brackets so that its port can be told apart. A piece that cannot be parsed
  // is kept as typed, even an empty one, so the user still sees it.
  EXPECT_EQ(list[5].jump, (JumpPlan{JumpPlan::Hops{"ann@[2001:db8::1]:22, bad piece, , x@y:1"}}));
  // A ProxyCommand cannot be carried over, so the host is listed but neither supported nor
  // suggested.
  EXPECT_FALSE(list[6].supported());
  EXPECT_FALSE(list[6].suggested());
  EXPECT_EQ(list[7].identity_files, std::vector<std::filesystem::path>{"/k/a"});
  EXPECT_TRUE(list[7].suggested());
  // db -> bastion -> gw -> db again: the cycle ends the chain.
  EXPECT_EQ(import::with_jumps(list, "db"), (std::vector<std::string>{"db", "bastion", "gw"}));
  // pair is not followed further, because its hops are already written out as addresses and need
  // no other candidate.
  EXPECT_EQ(import::with_jumps(list, "pair"), (std::vector<std::string>{"pair"}));
}

// Only a jump through a single alias is followed. GW finds gw regardless of case, a and b name
// each other and stop after one round, and a name that is no candidate comes back alone.
TEST_F(ImportTest, WithJumpsFollowsSingleAliasChains) {
  SshConfig c = config(
      "Host db\n  ProxyJump bastion\nHost bastion\n  ProxyJump GW\nHost gw\n  HostName g\n"
      "Host a\n  ProxyJump b\nHost b\n  ProxyJump a\nHost h\n  ProxyJump gw,db\n");
  auto list = import::candidates(c, Connections{});
  EXPECT_EQ(import::with_jumps(list, "db"), (std::vector<std::string>{"db", "bastion", "gw"}));
  EXPECT_EQ(import::with_jumps(list, "a"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(import::with_jumps(list, "h"), (std::vector<std::string>{"h"}));
  EXPECT_EQ(import::with_jumps(list, "zz"), (std::vector<std::string>{"zz"}));
}

// A twin has the same host, port and user; the host is compared without regard to case, but the
// user is not, so Ops never matches ops. Entries 4 and 5 both fit gw1:22: the alias bastion picks
// 5 by its name, and x gets 4, the first one.
TEST_F(ImportTest, SavedTwins) {
  Connections cat;
  Connection first;
  first.id = 4, first.name = "first", first.host = "GW1", first.port = 22, first.user = "ops";
  Connection named = first;
  named.id = 5, named.name = "bastion";
  Connection other_user = first;
  other_user.id = 6, other_user.user = "Ops";
  cat.connections = {first, named, other_user};
  EXPECT_EQ(import::saved_twin(cat, "bastion", "gw1", 22, "ops"), 5u);
  EXPECT_EQ(import::saved_twin(cat, "x", "gw1", 22, "ops"), 4u);
  EXPECT_EQ(import::saved_twin(cat, "x", "gw1", 2222, "ops"), std::nullopt);
  auto list = import::candidates(config("Host bastion\n  HostName gw1\n  User ops\n"), cat);
  EXPECT_EQ(list[0].saved, 5u);
  // A host that is already saved is still listed, but it is not offered for import again.
  EXPECT_FALSE(list[0].suggested());
}

TEST_F(ImportTest, ImportLinksJumpsAndColours) {
  SshConfig c = config(std::string(kChain) + "Host h7\nHost h8\nHost h9\n");
  Connections cat;
  Connection a, b;
  // New ids start above the highest one in use, so the first import gets 8 and the gap between 3
  // and 7 stays unused.
  a.id = 3, b.id = 7;
  cat.connections = {a, b};
  auto list = import::candidates(c, cat);
  auto ids = import::import(cat, list,
                            {"db", "bastion", "pair", "six", "cmd", "keyed", "h7", "h8", "unknown"},
                            "Imported");
  // cmd is chosen but not supported, unknown is no candidate.
  EXPECT_EQ(ids, (std::vector<uint64_t>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(cat.groups, std::vector<std::string>{"Imported"});
  const Connection& db = *cat.get(8);
  EXPECT_EQ(db.name, "db");
  EXPECT_EQ(db.short_name, "db");
  EXPECT_EQ(db.host, "db.internal");
  EXPECT_EQ(db.user, "me");
  // db is stored before bastion, yet it links to id 9. The ids of the whole selection therefore
  // have to be known before the jumps are set.
  EXPECT_EQ(db.jump, Jump::saved(9));
  EXPECT_EQ(db.ssh()->auth, AuthKind::Auto);
  EXPECT_EQ(cat.get(9)->jump, Jump::manual("me@gw2:2222")) << "gw is not imported and not saved";
  EXPECT_EQ(cat.get(10)->jump, Jump::manual("ops@gw1:22, me@gw2:2222"));
  EXPECT_FALSE(cat.get(11)->jump);
  EXPECT_EQ(cat.get(12)->ssh()->identity_files, std::vector<std::filesystem::path>{"/k/a"});
  std::vector<Color> colours;
  for (uint64_t id : ids) colours.push_back(cat.get(id)->color);
  // Six colours are handed out in turn, so the seventh import, h8, starts again with Blue.
  EXPECT_EQ(colours, (std::vector<Color>{Color::Blue, Color::Violet, Color::Pink, Color::Orange,
                                         Color::Amber, Color::Slate, Color::Blue}));
  for (uint64_t id : ids) {
    const Connection& conn = *cat.get(id);
    EXPECT_EQ(conn.group, "Imported");
    EXPECT_FALSE(conn.proxy);
    EXPECT_EQ(conn.remote_copy, CopyGrant::Ask);
  }
}

// bastion is not among the chosen aliases, but its address ops@gw1:22 belongs to saved connection
// 1. The jump links to that entry although its name is gateway, so no address has to be typed in.
TEST_F(ImportTest, JumpToASavedTwin) {
  SshConfig c = config(kChain);
  Connections cat;
  Connection twin;
  twin.id = 1, twin.name = "gateway", twin.host = "gw1", twin.port = 22, twin.user = "ops";
  cat.connections = {twin};
  auto list = import::candidates(c, cat);
  auto ids = import::import(cat, list, {"db"}, "");
  ASSERT_EQ(ids, std::vector<uint64_t>{2});
  EXPECT_EQ(cat.get(2)->jump, Jump::saved(1));
  // An empty group name leaves the connection without a group and adds none to the catalogue.
  EXPECT_EQ(cat.get(2)->group, "");
  EXPECT_TRUE(cat.groups.empty());
}

TEST_F(ImportTest, EmptyCatalogueCountsFromOne) {
  SshConfig c = config("Host A\nHost b\nHost c\n");
  Connections cat;
  EXPECT_EQ(import::import(cat, import::candidates(c, cat), {"c", "a", "b"}, "G"),
            (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(cat.get(1)->name, "a") << "candidate order, not choice order";
  EXPECT_EQ(cat.get(1)->short_name, "a") << "aliases are lower-cased";
}

// hop_address fills the gaps of a hop from the config, and parts written in the hop win:
// root@gw:23 keeps its user and port and takes only the host name gw1 from gw. An unknown name is
// used as the host itself, and text that is no valid hop comes back unchanged.
TEST_F(ImportTest, HopAddress) {
  SshConfig c =
      config("Host gw\n  HostName gw1\n  User ops\nHost v6\n  HostName ::1\n  Port 2200\n");
  EXPECT_EQ(import::hop_address(c, "gw"), "ops@gw1:22");
  EXPECT_EQ(import::hop_address(c, "root@gw:23"), "root@gw1:23");
  EXPECT_EQ(import::hop_address(c, "v6"), "me@[::1]:2200");
  EXPECT_EQ(import::hop_address(c, "other"), "me@other:22");
  EXPECT_EQ(import::hop_address(c, "not valid"), "not valid");
}

}  // namespace
}  // namespace tarnwick::config
