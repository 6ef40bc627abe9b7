// Typed addresses, typed jump hops, quick-connect ranking and the recent list.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/jump.hpp"
#include "config/quick_connect_address.hpp"
#include "config/quick_connect_rank.hpp"
#include "config/quick_connect_recent.hpp"

namespace tarnwick::config {
namespace {

namespace fs = std::filesystem;

struct AddressCase {
  const char* text;
  bool telnet;  // read with Address::telnet
  std::optional<Address> expected;
};

Address addr(std::optional<std::string> user, std::string host, std::optional<uint16_t> port) {
  return Address{std::move(user), std::move(host), port};
}

// Pins down how a typed address is split. The last @ ends the user, so "a@b@db1:22" has the user
// "a@b". More than one colon outside brackets makes the whole text an IPv6 host, so "::1:22"
// carries no port while "[::1]:2222" does. A port left out stays unset rather than becoming a
// default, and a port that is present must lie in 1 to 65535. Surrounding blanks are dropped, but
// a blank inside, even a no-break space, refuses the text.
TEST(QuickConnectAddress, Grammar) {
  const std::nullopt_t no = std::nullopt;
  const AddressCase cases[] = {
      {"root@db1", false, addr("root", "db1", no)},
      {"  db1 \t", false, addr(no, "db1", no)},
      {"a@b@db1:22", false, addr("a@b", "db1", 22)},
      {"@db1", false, no},
      {"root@", false, no},
      {"root@:22", false, no},
      {"", false, no},
      {"   ", false, no},
      {"db1:", false, no},
      {"db1:0", false, no},
      {"db1:65535", false, addr(no, "db1", 65535)},
      {"db1:65536", false, no},
      {"db1:+22", false, addr(no, "db1", 22)},
      {"db1:022", false, addr(no, "db1", 22)},
      {"db1:-1", false, no},
      {"db1:+", false, no},
      {"db1:2x", false, no},
      {"::1", false, addr(no, "::1", no)},
      {"fe80::1%eth0", false, addr(no, "fe80::1%eth0", no)},
      {"::1:22", false, addr(no, "::1:22", no)},
      {"[::1]:2222", false, addr(no, "::1", 2222)},
      {"[::1]", false, addr(no, "::1", no)},
      {"root@[::1]:22", false, addr("root", "::1", 22)},
      {"[db1]", false, addr(no, "db1", no)},
      {"[::1]x", false, no},
      {"[::1]:", false, no},
      {"[::1", false, no},
      {"[]", false, no},
      {"[]:22", false, no},
      {"db 1", false, no},
      {"root @db1", false, no},
      {"db1\u00a0x", false, no},
      {"db1/x", false, no},
      {"db1]", false, no},
      {"db_1.lan", false, addr(no, "db_1.lan", no)},
      {"сервер.рф", false, addr(no, "сервер.рф", no)},
      {"telnet://root", false, no},
      {"telnet://root@router", false, addr("telnet://root", "router", no)},
      {"telnet://root@router", true, addr("root", "router", no)},
      {"TELNET://Router", true, addr(no, "Router", no)},
      {"telnet://router:2323/", true, addr(no, "router", 2323)},
      {"telnet://  router", true, addr(no, "router", no)},
      {"telnet://router//", true, no},
      {"telnet://", true, no},
      {"telnet:router", true, no},
      {"router", true, no},
      {"ssh://me@db1:2222", false, addr("me", "db1", 2222)},
      {"SSH://db1/", false, addr(no, "db1", no)},
      {"ssh://[::1]:22", false, addr(no, "::1", 22)},
      {"ssh://", false, no},
      {"ssh://me@db1", true, no},
  };
  for (const auto& c : cases) {
    auto got = c.telnet ? Address::telnet(c.text) : Address::parse(c.text);
    // The message names the reader as well as the text, since the text alone does not identify a
    // case.
    EXPECT_EQ(got, c.expected) << (c.telnet ? "telnet " : "parse ") << "'" << c.text << "'";
  }
}

// The answer is true only when the port's range is the sole problem. "bad host:70000" and
// "host:70000x" are false because they are malformed in other ways, and "fe80::1:70000" is false
// because all of it is the host. Twelve digits must still count as out of range, so the number
// must not wrap around or be mistaken for bad syntax. Both URL schemes are understood here.
TEST(QuickConnectAddress, PortOutOfRangeIsToldApart) {
  struct Case {
    const char* text;
    bool out_of_range;
  } cases[] = {
      {"host:70000", true},
      {"me@host:0", true},
      {"[::1]:65536", true},
      {"telnet://host:99999/", true},
      {"host:123456789012", true},
      {"host:65535", false},
      {"host:22", false},
      {"host", false},
      {"fe80::1:70000", false},
      {"bad host:70000", false},
      {"host:70000x", false},
      {"host:", false},
      {"ssh://me@host:70000", true},
      {"ssh://host:22/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Address::port_out_of_range(c.text), c.out_of_range) << c.text;
}

TEST(JumpHops, Parse) {
  using network::BadHop;
  using network::Hop;
  // Unlike Address, which leaves a missing port unset, a hop comes back with 22 filled in.
  auto two = network::parse_hops("ops@bastion:2222, gw");
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(*two, (std::vector<Hop>{{"ops", "bastion", 2222}, {std::nullopt, "gw", 22}}));
  // Empty items between commas are skipped as long as one real hop remains. Without brackets the
  // second address is all host and so gets port 22.
  auto v6 = network::parse_hops("[fe80::1]:2200,fe80::1 ,, ");
  ASSERT_TRUE(v6.ok());
  EXPECT_EQ(*v6,
            (std::vector<Hop>{{std::nullopt, "fe80::1", 2200}, {std::nullopt, "fe80::1", 22}}));
  // Each pair holds a list and the hop that the error must quote. The quoted hop is trimmed (" gw:
  // " gives "gw:"), and the first bad one wins ("a b, @c" gives "a b"). A list with no hop at all
  // is an error too, reported with an empty hop.
  const std::pair<const char*, const char*> bad[] = {
      {"", ""},
      {"   ", ""},
      {" , ,\t,", ""},
      {"gw, @bastion", "@bastion"},
      {"gw:0", "gw:0"},
      {" gw: ", "gw:"},
      {"a b, @c", "a b"},
      // Hosts the connection step refuses: the jump host would get them as they stand.
      {"gw, ops@host\nname", "ops@host\nname"},
      {"ops@we;b:22", "ops@we;b:22"}};
  for (const auto& [text, hop] : bad) {
    auto r = network::parse_hops(text);
    ASSERT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.error(), BadHop{hop}) << text;
  }
}

Connection conn(uint64_t id, std::string name, std::string host, std::string user = {},
                uint16_t port = 22, std::optional<uint64_t> last = std::nullopt) {
  Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = std::move(host);
  c.user = std::move(user);
  c.port = port;
  c.last_connected = last;
  return c;
}

// Fills the list directly instead of through add, so the given order is kept and neither case
// folding nor the limit of ten applies.
Recent recent_of(std::vector<std::string> texts) {
  Recent r;
  for (auto& t : texts) r.recent.push_back(RecentEntry{std::move(t), 1});
  return r;
}

// Connections with a time come first, newest first: 3 (time 9), then 2 (time 5). The rest follow
// by the bytes of their names, which puts "Zeta" before "alpha" and "b", hence 4, 5, 1. Recent
// entries keep their own order, and no direct row is offered, not even for the alias.
TEST(QuickConnectRank, BlankTextRanksEverythingByLastConnection) {
  std::vector<Connection> saved = {conn(1, "b", "h"), conn(2, "a", "h", "", 22, 5),
                                   conn(3, "c", "h", "", 22, 9), conn(4, "Zeta", "h"),
                                   conn(5, "alpha", "h")};
  Recent r = recent_of({"x", "y"});
  auto out = quick_connect::rank("  ", saved, r, std::vector<std::string>{"web"});
  EXPECT_EQ(out.saved, (std::vector<uint64_t>{3, 2, 4, 5, 1}));
  EXPECT_EQ(out.recent, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(out.direct.empty());
}

// Connection 2 wins because its name starts with the text, although only connection 1 has a time.
// The third has "db" in its note alone and must stay out, so notes are not searched.
TEST(QuickConnectRank, PrefixBeforeSubstringWhateverTheTimes) {
  std::vector<Connection> saved = {conn(1, "old-db", "x", "", 22, 100), conn(2, "db-main", "y"),
                                   conn(3, "other", "z")};
  saved[2].note = "db";
  auto out = quick_connect::rank("DB", saved, Recent{}, {});
  EXPECT_EQ(out.saved, (std::vector<uint64_t>{2, 1}));
}

TEST(QuickConnectRank, ExactAddressMatches) {
  std::vector<Connection> saved = {conn(1, "one", "DB1", "root"), conn(2, "two", "db1", "Root"),
                                   conn(3, "three", "db1", "x", 2222), conn(4, "four", "db1"),
                                   conn(5, "tel", "db1")};
  // Index 4 is the connection with id 5; the others keep the default protocol.
  saved[4].protocol = TelnetOptions{};
  struct Case {
    const char* text;
    std::vector<uint64_t> saved;
  };
  // For "db1", which names neither user nor port, the first four connections all match exactly and
  // sort as "four", "one", "three", "two", giving 4, 1, 3, 2. For "root@db1", connection 2 drops
  // out because its user is "Root".
  const Case cases[] = {
      // User compared with case, host without; exact matches tie-break on the name's bytes,
      // and the telnet connection comes in only by its host's prefix.
      {"root@db1", {1}},
      {"db1:2222", {3}},
      {"db1", {4, 1, 3, 2, 5}},
      {"telnet://db1", {5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quick_connect::rank(c.text, saved, Recent{}, {}).saved, c.saved) << c.text;
  }
}

TEST(QuickConnectRank, DirectRows) {
  const std::vector<std::string> aliases = {"web",  "web1", "web2", "Web3", "web4",
                                            "web5", "web6", "web7", "db"};
  // No saved connections are passed, so the rows depend only on the typed text, the aliases and
  // the recent list.
  auto direct = [&](const char* text, const Recent& r) {
    return quick_connect::rank(text, {}, r, aliases).direct;
  };
  using quick_connect::Direct;
  // The typed text is an alias itself, so its own row carries true and is not repeated among the
  // completions. "Web3" is not offered for the lowercase text, and the list stops at six rows,
  // which cuts off "web7".
  EXPECT_EQ(direct("web", Recent{}), (std::vector<Direct>{{"web", true},
                                                          {"web1", true},
                                                          {"web2", true},
                                                          {"web4", true},
                                                          {"web5", true},
                                                          {"web6", true}}));
  // Matching the whole host against an alias ignores case and the user, so "DB" finds "db". A
  // telnet address gets false even when its host equals an alias.
  EXPECT_EQ(direct("root@DB", Recent{}), (std::vector<Direct>{{"root@DB", true}}));
  EXPECT_EQ(direct("telnet://db", Recent{}), (std::vector<Direct>{{"telnet://db", false}}));
  // A text that is neither an address nor the start of an alias yields no row at all.
  EXPECT_EQ(direct("web1:", Recent{}), (std::vector<Direct>{}));
  // Aliases already in the recent list are left out, ignoring case: "WEB1" hides "web1". That
  // frees room for "web7" within the six rows. The typed "we" is no alias, so its row carries
  // false.
  EXPECT_EQ(direct("we", recent_of({"WEB1", "web"})), (std::vector<Direct>{{"we", false},
                                                                           {"web2", true},
                                                                           {"web4", true},
                                                                           {"web5", true},
                                                                           {"web6", true},
                                                                           {"web7", true}}));
  // The recent entry matches despite its different case, and it replaces the direct row, so the
  // same target is not offered twice.
  Recent typed = recent_of({"Root@Host"});
  auto out = quick_connect::rank("root@host", {}, typed, aliases);
  EXPECT_EQ(out.recent, (std::vector<std::string>{"Root@Host"}));
  EXPECT_TRUE(out.direct.empty());
}

// Gives each test its own new folder, so a file written by one test cannot affect the load in
// another.
struct RecentDir : testing::Test {
  void SetUp() override {
    // mkdtemp replaces the trailing X characters in place, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tarnwick-recent-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(std::string_view text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following load. Opening it also empties the old file, which lets a test write several times.
    std::ofstream(dir / "quick_connect.toml", std::ios::binary) << text;
  }
  std::string read() {
    std::ifstream in(dir / "quick_connect.toml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

// Must equal the start of the saved file byte for byte, including the blank line at the end; a
// change to the header in save needs the same change here.
constexpr const char* kRecentHeader =
    "# 快速连接中最近的直接连接，由程序维护。不包含密码。\n"
    "# Recent direct connections from quick connect, maintained by Tarnwick Terminal. No "
    "passwords.\n\n";

// Adding "new" to h0 through h9 pushes out h0, so h1 becomes last. Adding "H5" then replaces "h5"
// and moves to the front with the new spelling and time, so the size stays ten and h1 survives.
TEST(Recent, AddKeepsTenAndFoldsAsciiCase) {
  Recent r;
  for (int i = 0; i < 10; ++i) r.add("h" + std::to_string(i), static_cast<uint64_t>(i));
  r.add("new", 100);
  ASSERT_EQ(r.recent.size(), 10u);
  EXPECT_EQ(r.recent.front(), (RecentEntry{"new", 100}));
  EXPECT_EQ(r.recent.back().text, "h1");
  r.add("H5", 200);
  ASSERT_EQ(r.recent.size(), 10u);
  EXPECT_EQ(r.recent.front(), (RecentEntry{"H5", 200}));
  EXPECT_EQ(r.recent.back().text, "h1");

  Recent case_test;
  case_test.add("root@db1", 1);
  case_test.add("root@DB1", 2);
  EXPECT_EQ(case_test.recent, (std::vector<RecentEntry>{{"root@DB1", 2}}));
  // Removal compares with case, unlike add, so this call must leave "root@DB1" in place.
  case_test.remove("root@db1");
  EXPECT_EQ(case_test.recent.size(), 1u);
  case_test.remove("root@DB1");
  EXPECT_TRUE(case_test.recent.empty());
}

TEST_F(RecentDir, RoundTripAndLongLists) {
  Recent r;
  // Pushing directly gets past the limit, and the quote in each text forces the writer to escape
  // it. Saving and loading keep all 15 entries; only the next add cuts the list to ten.
  for (int i = 0; i < 15; ++i) r.recent.push_back(RecentEntry{"h\"" + std::to_string(i), 0});
  ASSERT_TRUE(r.save(dir).ok());
  Recent back = Recent::load(dir);
  EXPECT_EQ(back.recent, r.recent);
  back.add("x", 3);
  EXPECT_EQ(back.recent.size(), 10u);
}

// Saving creates every missing folder on the path, and an empty list is written as an explicit
// empty array after the header.
TEST_F(RecentDir, EmptyListLayoutAndNewFolder) {
  fs::path nested = dir / "new" / "data";
  ASSERT_TRUE(Recent{}.save(nested).ok());
  std::ifstream in(nested / "quick_connect.toml");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), std::string(kRecentHeader) + "recent = []\n");
}

TEST_F(RecentDir, ExtraKeysAreReadAndDropped) {
  write("top = 1\n[[recent]]\ntext = \"a\"\nat = 5\nextra = true\n");
  Recent r = Recent::load(dir);
  EXPECT_EQ(r.recent, (std::vector<RecentEntry>{{"a", 5}}));
  ASSERT_TRUE(r.save(dir).ok());
  EXPECT_EQ(read(), std::string(kRecentHeader) + "[[recent]]\ntext = \"a\"\nat = 5\n");
}

// A missing file is different from an unreadable one: it also loads as empty, but saving stays
// allowed.
TEST_F(RecentDir, MissingFileIsEmptyAndMayBeWritten) {
  Recent r = Recent::load(dir);
  EXPECT_TRUE(r.recent.empty());
  r.add("a", 1);
  EXPECT_TRUE(r.save(dir).ok());
  EXPECT_EQ(Recent::load(dir).recent.size(), 1u);
}

// A file that exists but cannot be read loads as empty and is then left alone for the run, so
// the user can still repair it.
TEST_F(RecentDir, UnreadableFileIsNeverOverwritten) {
  // In order: broken syntax, a missing time, a negative time, a number in place of the list, a
  // number in place of the text, and bytes that are not valid UTF-8.
  const char* bad[] = {
      "[[recent]\n",  "[[recent]]\ntext = \"a\"\n",     "[[recent]]\ntext = \"a\"\nat = -1\n",
      "recent = 3\n", "[[recent]]\ntext = 1\nat = 1\n", "[[recent]]\ntext = \"\xff\"\nat = 1\n"};
  for (const char* text : bad) {
    write(text);
    Recent r = Recent::load(dir);
    EXPECT_TRUE(r.recent.empty()) << text;
    // The list stays usable in memory. Only save is refused, and the bytes on disk must be the
    // same afterwards.
    r.add("kept in memory", 9);
    auto saved = r.save(dir);
    EXPECT_FALSE(saved.ok()) << text;
    EXPECT_EQ(read(), text);
    EXPECT_EQ(r.recent.size(), 1u);
  }
}

}  // namespace
}  // namespace tarnwick::config
