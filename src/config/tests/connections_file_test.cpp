// connections.toml as a whole: golden files in the fixed layout, loading, migration, refusal
// of newer formats, error messages and safe saving.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/connections.hpp"

namespace tarnwick::config {
namespace {

namespace fs = std::filesystem;

// Checks how a Connections value is parsed, rendered, loaded and saved, using fixture files under
// TARNWICK_TEST_DATA, inline TOML texts and a temporary folder. Parsing tests pass text straight
// in and compare the resulting value or the exact error message. Disk tests work on
// connections.toml inside dir_, with slurp and spill handling raw bytes so that the checks don't
// depend on the code under test. The failing saves break at different stages, then check that what
// stood in the file's place survives and no staging file is left. Two small tests at the end cover
// Forward::check and the key of a proxy's secret.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content. Binary mode keeps bytes such as \xff exactly as given, and the
// stream closes on return, so a load that follows sees the whole text.
void spill(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Gives each test a folder of its own, so a test may leave a broken connections.toml behind
// without affecting the others.
class CatalogueOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarnwick-catalogue-XXXXXX";
    // mkdtemp replaces the X characters in place, so tmpl has to be a writable array and is copied
    // to dir_ only after the call.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner full rights back first, because remove_all can't delete entries from a
    // folder without write permission. The error_code overloads keep a failed cleanup from
    // throwing.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// The parameter is a file name relative to TARNWICK_TEST_DATA.
class CatalogueGoldenFile : public testing::TestWithParam<const char*> {};

TEST_P(CatalogueGoldenFile, RoundTripsByteForByte) {
  const std::string text = slurp(fs::path(TARNWICK_TEST_DATA) / GetParam());
  // slurp returns an empty string for a file it can't open, and empty text parses as an empty
  // catalogue. Without this check a missing fixture would show up only as a puzzling difference at
  // the end.
  ASSERT_FALSE(text.empty());
  auto cat = Connections::parse(text);
  ASSERT_TRUE(cat.ok()) << cat.error().text();
  auto again = cat->render();
  ASSERT_TRUE(again.ok()) << again.error().text();
  // Holds only for text already in the writer's layout, so a fixture must match render down to
  // spacing and key order, and a layout change means changing the fixtures too.
  EXPECT_EQ(*again, text);
}

INSTANTIATE_TEST_SUITE_P(CatalogueGolden, CatalogueGoldenFile,
                         testing::Values("connections_full.toml", "connections_minimal.toml",
                                         "connections_empty.toml",
                                         "connections_proxies_only.toml"));

// The round trip would also pass if parse and render made matching mistakes, so this pins the
// parsed values themselves.
TEST(CatalogueFile, FullGoldenHoldsWhatItSays) {
  auto cat = Connections::parse(slurp(fs::path(TARNWICK_TEST_DATA) / "connections_full.toml"));
  ASSERT_TRUE(cat.ok());
  ASSERT_EQ(cat->connections.size(), 4u);
  EXPECT_EQ(cat->groups, (std::vector<std::string>{"Prod", "Lab \"north\""}));
  const auto& fw = cat->connections[0].ssh()->forward;
  ASSERT_EQ(fw.size(), 2u);
  EXPECT_EQ(fw[1].kind, ForwardKind::Dynamic);
  EXPECT_FALSE(fw[1].auto_start);
  EXPECT_EQ(cat->connections[1].note, "line one\nline two\ttabbed");
  EXPECT_EQ(cat->connections[2].jump, Jump::manual("ops@bastion:2222, gw"));
  EXPECT_EQ(cat->connections[2].short_name, "路由");
  // TOML doesn't allow \a or \x7f raw in a string, so the fixture has to escape them and this
  // checks the unescaping.
  EXPECT_EQ(cat->connections[3].note, "bell\a del\x7f back\\slash");
  EXPECT_EQ(cat->keys[1], (StoredKey{"fedcba9876543210", "Spare", "", "", "", false, 0}));
  EXPECT_EQ(cat->proxies[1].user, "");
  EXPECT_EQ(cat->credentials[0].kind, CredentialKind::Key);
}

// Neither text has a version key, yet both succeed and equal a default-constructed catalogue: a
// missing version is no error.
TEST(CatalogueFile, EmptyTextsAndHeaderOnlyAreTheEmptyCatalogue) {
  for (const char* text : {"", "# a\n# b\n"}) {
    auto cat = Connections::parse(text);
    ASSERT_TRUE(cat.ok());
    EXPECT_EQ(*cat, Connections{});
  }
}

// Gives the records few fields and reads the defaults back from the rendered text: the forward
// gains bind and auto_start, the key gains encrypted and imported, the credential gains its kind.
TEST(CatalogueFile, RecordDefaultsOfKeysCredentialsProxiesAndForwards) {
  auto cat = Connections::parse(
      "version = 2\n"
      "[[connection]]\nid = 1\nname = \"n\"\nhost = \"h\"\nuser = \"u\"\nprotocol = \"ssh\"\n"
      "[[connection.forward]]\nid = 1\nkind = \"remote\"\nport = 0\n"
      "[[key]]\nid = \"k\"\nname = \"K\"\n"
      "[[credential]]\nid = 2\nname = \"C\"\nuser = \"x\"\n"
      "[[proxy]]\nid = 3\nname = \"P\"\nkind = \"http\"\nhost = \"p\"\nport = 1\ncomment = \"c\"\n"
      "user = \"\"\n");
  ASSERT_TRUE(cat.ok()) << cat.error().text();
  EXPECT_EQ(cat->credentials[0].kind, CredentialKind::Password);
  auto text = cat->render();
  ASSERT_TRUE(text.ok());
  // One match across four records also pins their order: the input has the credential before the
  // proxy, the output has it after. The proxy's unknown comment key and its empty user are not
  // written back, while the forward's port 0 is.
  EXPECT_NE(text->find("\n[[connection.forward]]\nid = 1\nkind = \"remote\"\nbind = \"127.0.0.1\"\n"
                       "port = 0\nauto_start = true\n\n[[key]]\nid = \"k\"\nname = \"K\"\n"
                       "encrypted = false\nimported = 0\n\n[[proxy]]\nid = 3\nname = \"P\"\n"
                       "kind = \"http\"\nhost = \"p\"\nport = 1\n\n[[credential]]\nid = 2\n"
                       "name = \"C\"\nuser = \"x\"\nkind = \"password\"\n"),
            std::string::npos)
      << *text;
}

// The name becomes the suffix of the test name, so gtest needs it unique and made of letters,
// digits and underscores.
struct FileCase {
  const char* name;
  std::string text;
  std::string message;
};

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// FileCase; otherwise a failing case would be printed as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class CatalogueFileErrors : public testing::TestWithParam<FileCase> {};

// Compares the whole message, so both the wording and the key path are fixed here. Kind Message
// sets bad content apart from Io, which the disk tests expect.
TEST_P(CatalogueFileErrors, OneMessageNoCatalogue) {
  auto r = Connections::parse(GetParam().text);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, Error::Kind::Message);
  EXPECT_EQ(r.error().text(), GetParam().message);
}

// The path names the innermost value at fault: a wrong type gives `key[0].id`, but a missing field
// has no value and gives its record, `credential[0]`. A record lacking several fields reports just
// `id`. Strings of the wrong type appear as …, whereas unknown variants are quoted. 4294967296 is
// 2^32, which would become 0 if cut to 32 bits and pass for an old format.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueFileErrors,
    testing::Values(
        FileCase{"newer", "version = 3\n",
                 "connections.toml is from a newer Tarnwick Terminal (format 3)"},
        FileCase{"newer_wide", "version = 4294967296\n",
                 "connections.toml is from a newer Tarnwick Terminal (format 4294967296)"},
        FileCase{"group_text", "version = 2\ngroup = \"secret\"\n",
                 "invalid type: string \"…\", expected a sequence for key `group`"},
        FileCase{"group_entry", "group = [\"a\", 1]\n",
                 "invalid type: integer `1`, expected a string for key `group[1]`"},
        FileCase{"plain_table", "version = 2\n[connection]\nid = 1\n",
                 "invalid type: map, expected a sequence for key `connection`"},
        FileCase{"credential_without_user", "[[credential]]\nid = 1\nname = \"c\"\n",
                 "missing field `user` for key `credential[0]`"},
        FileCase{"proxy_without_port",
                 "[[proxy]]\nid = 1\nname = \"p\"\nkind = \"http\"\nhost = \"h\"\n",
                 "missing field `port` for key `proxy[0]`"},
        FileCase{"proxy_nothing", "[[proxy]]\nuser = \"u\"\n",
                 "missing field `id` for key `proxy[0]`"},
        FileCase{
            "credential_kind_case",
            "[[credential]]\nid = 1\nname = \"c\"\nuser = \"u\"\nkind = \"Key\"\n",
            "unknown variant `Key`, expected `password` or `key` for key `credential[0].kind`"},
        FileCase{"proxy_kind_case",
                 "[[proxy]]\nid = 1\nname = \"p\"\nkind = \"SOCKS5\"\nhost = \"h\"\nport = 1\n",
                 "unknown variant `SOCKS5`, expected one of `http`, `https`, `socks5` for key "
                 "`proxy[0].kind`"},
        FileCase{"key_integer_id", "[[key]]\nid = 1\nname = \"k\"\n",
                 "invalid type: integer `1`, expected a string for key `key[0].id`"},
        FileCase{"key_negative_imported", "[[key]]\nid = \"a\"\nname = \"k\"\nimported = -1\n",
                 "invalid value: integer `-1`, expected u64 for key `key[0].imported`"},
        FileCase{"key_element_bool", "key = [true]\n",
                 "invalid type: boolean `true`, expected struct StoredKey for key `key[0]`"},
        FileCase{"credential_not_array", "credential = 1\n",
                 "invalid type: integer `1`, expected a sequence for key `credential`"},
        FileCase{
            "credential_key_path",
            "[[credential]]\nid = 1\nname = \"c\"\nuser = \"u\"\nkey_path = 1\n",
            "invalid type: integer `1`, expected path string for key `credential[0].key_path`"},
        FileCase{"proxy_element_text", "proxy = [\"p\"]\n",
                 "invalid type: string \"…\", expected struct Proxy for key `proxy[0]`"},
        FileCase{"credential_element", "credential = [2.5]\n",
                 "invalid type: floating point `2.5`, expected struct Credential for key "
                 "`credential[0]`"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueFile, SyntaxErrorsCarryTheLineAndHideValues) {
  // The comma is missing on the fifth line; comments and the blank line count, and numbering
  // starts at 1.
  auto r = Connections::parse("# one\n# two\n\nversion = 2\ngroup = [\"secret\" \"x\"]\n");
  ASSERT_FALSE(r.ok());
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(r.error().text().rfind("line 5: ", 0), 0u) << r.error().text();
  EXPECT_EQ(r.error().text().find("secret"), std::string::npos);
  // A duplicate key is reported at its second occurrence.
  auto dup = Connections::parse("version = 2\nversion = 2\n");
  ASSERT_FALSE(dup.ok());
  EXPECT_EQ(dup.error().text().rfind("line 2: ", 0), 0u) << dup.error().text();
}

// The first connection has no protocol and must become SSH; the second already says telnet and
// must keep it.
TEST(CatalogueFile, OlderFormatsGetTheProtocolTag) {
  const std::string body =
      "[[connection]]\nid = 1\nname = \"a\"\nhost = \"h\"\nuser = \"u\"\nauth = \"auto\"\n"
      "[[connection]]\nid = 2\nname = \"b\"\nhost = \"h\"\nuser = \"u\"\nprotocol = \"telnet\"\n";
  // A version that isn't a TOML integer counts as old too: "3" is not refused as newer, and 2.0 is
  // not taken for 2.
  for (const char* version : {"", "version = 1\n", "version = 0\n", "version = -1\n",
                              "version = \"3\"\n", "version = 2.0\n", "version = true\n"}) {
    auto r = Connections::parse(std::string(version) + body);
    ASSERT_TRUE(r.ok()) << version << r.error().text();
    EXPECT_EQ(r->version, 2u);
    ASSERT_EQ(r->connections.size(), 2u);
    ASSERT_TRUE(r->connections[0].is_ssh()) << version;
    EXPECT_EQ(r->connections[0].ssh()->auth, AuthKind::Auto);
    EXPECT_NE(r->connections[1].telnet(), nullptr);
  }
  // With the integer 2 no tag is filled in, so the same body now fails at the first connection
  // without one.
  auto current = Connections::parse("version = 2\n" + body);
  ASSERT_FALSE(current.ok());
  EXPECT_EQ(current.error().text(), "missing field `protocol` for key `connection[0]`");
}

TEST(CatalogueFile, UnknownTopLevelKeysAreIgnored) {
  auto r = Connections::parse("version = 2\nsettings = 1\n[other]\nx = 1\n");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, Connections{});
}

// One group stays on a single line; two are split with one entry per line, four spaces of indent
// and a trailing comma. Empty record lists are written as [] rather than left out.
TEST(CatalogueFile, ArrayLayout) {
  Connections cat;
  cat.groups = {"One"};
  auto one = cat.render();
  ASSERT_TRUE(one.ok());
  EXPECT_NE(one->find("\ngroup = [\"One\"]\nconnection = []\nkey = []\n"), std::string::npos);
  cat.groups = {"One", "Two"};
  auto two = cat.render();
  ASSERT_TRUE(two.ok());
  EXPECT_NE(two->find("\ngroup = [\n    \"One\",\n    \"Two\",\n]\n"), std::string::npos);
}

// An absent folder gives an empty catalogue, not an error, and loading must not create the folder
// as a side effect.
TEST_F(CatalogueOnDisk, MissingFileOrFolderLoadsEmptyAndWritesNothing) {
  auto r = Connections::load(dir_ / "nowhere");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, Connections{});
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

TEST_F(CatalogueOnDisk, SaveCreatesTheFolderAndTheEmptyLayout) {
  // Neither a nor b exists yet, so save has to create both levels.
  fs::path data = dir_ / "a" / "b";
  ASSERT_TRUE(Connections{}.save(data).ok());
  EXPECT_EQ(slurp(data / "connections.toml"),
            slurp(fs::path(TARNWICK_TEST_DATA) / "connections_empty.toml"));
  auto back = Connections::load(data);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, Connections{});
}

TEST_F(CatalogueOnDisk, SaveThenLoadGivesTheSameValue) {
  auto cat = Connections::parse(slurp(fs::path(TARNWICK_TEST_DATA) / "connections_full.toml"));
  ASSERT_TRUE(cat.ok());
  ASSERT_TRUE(cat->save(dir_).ok());
  auto back = Connections::load(dir_);
  ASSERT_TRUE(back.ok()) << back.error().text();
  EXPECT_EQ(*back, *cat);
}

// Without version and protocol this text is migrated in memory as it loads; the bytes on disk must
// stay as they were.
TEST_F(CatalogueOnDisk, LoadingNeverRewritesAnOlderFile) {
  const std::string old = "[[connection]]\nid = 1\nname = \"a\"\nhost = \"h\"\nuser = \"u\"\n";
  spill(dir_ / "connections.toml", old);
  auto r = Connections::load(dir_);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(slurp(dir_ / "connections.toml"), old);
}

TEST_F(CatalogueOnDisk, UnreadableFilesAreIoErrors) {
  // The byte \xff can't occur in UTF-8, and such a file counts as unreadable (Io), not as bad
  // content (Message).
  spill(dir_ / "connections.toml", "group = [\"\xff\"]\n");
  auto bad = Connections::load(dir_);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().kind, Error::Kind::Io);
  fs::remove(dir_ / "connections.toml");
  // Something exists under the name but can't be read as a file. It must not pass for a missing
  // file, which would load as an empty catalogue.
  fs::create_directory(dir_ / "connections.toml");
  auto folder = Connections::load(dir_);
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error().kind, Error::Kind::Io);
}

TEST_F(CatalogueOnDisk, FailedSaveKeepsThePreviousFile) {
  Connections cat;
  ASSERT_TRUE(cat.save(dir_).ok());
  const std::string before = slurp(dir_ / "connections.toml");
  cat.groups = {"changed"};
  // A write that fails half way (the disk full, a quota): a file size limit in a child, which
  // holds for root too, where a read-only folder would not.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which kills the process by default. With the signal
    // ignored the write fails with an error instead, so save gets the chance to report it and
    // clean up.
    signal(SIGXFSZ, SIG_IGN);
    // Sets both the soft and the hard limit to eight bytes, less than the rendered text needs. The
    // limit covers the whole process, hence the child.
    rlimit small{8, 8};
    setrlimit(RLIMIT_FSIZE, &small);
    auto r = cat.save(dir_);
    // _exit ends the child at once, so it neither runs the remaining tests nor flushes output the
    // parent had buffered before the fork.
    _exit(r.ok() ? 1 : r.error().kind == Error::Kind::Io ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save said it worked, 2: not an I/O error";
  EXPECT_EQ(slurp(dir_ / "connections.toml"), before);
  EXPECT_FALSE(fs::exists(dir_ / ".connections.toml.tmp"));
}

// Here the staging file is already complete when the save fails, so this covers a different
// cleanup from the interrupted write above.
TEST_F(CatalogueOnDisk, FailedRenameLeavesNoStagingFile) {
  // A folder in the file's place makes the final rename fail, also for root.
  fs::create_directories(dir_ / "connections.toml" / "inside");
  auto r = Connections{}.save(dir_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, Error::Kind::Io);
  // The inner folder shows that save doesn't clear the obstacle out of its way.
  EXPECT_TRUE(fs::is_directory(dir_ / "connections.toml" / "inside"));
  EXPECT_FALSE(fs::exists(dir_ / ".connections.toml.tmp"));
}

TEST_F(CatalogueOnDisk, UnwritableValueLeavesTheFileAlone) {
  Connections cat;
  ASSERT_TRUE(cat.save(dir_).ok());
  const std::string before = slurp(dir_ / "connections.toml");
  Connection c;
  // A new Connection is SSH by default, so ssh() works without setting a protocol. A Linux path
  // may hold the byte \xff, but TOML text must be UTF-8, so this value can't be rendered.
  c.ssh()->identity_files = {fs::path(std::string("\xff"))};
  cat.connections.push_back(c);
  auto r = cat.save(dir_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, Error::Kind::Message);
  EXPECT_EQ(slurp(dir_ / "connections.toml"), before);
  EXPECT_FALSE(fs::exists(dir_ / ".connections.toml.tmp"));
}

// The port is checked before the target: the first case has both wrong and expects Port. A local
// forward needs a port and a full target, and a host of blanks counts as empty, U+3000 included. A
// remote forward may have port 0, with which SSH asks the server to choose one. A dynamic forward
// has no fixed target, so an empty one passes.
TEST(Forward, Check) {
  struct Case {
    ForwardKind kind;
    uint16_t port;
    const char* to_host;
    uint16_t to_port;
    std::optional<ForwardProblem> problem;
  };
  const Case cases[] = {
      {ForwardKind::Local, 0, " ", 0, ForwardProblem::Port},
      {ForwardKind::Local, 8080, " \t\u3000", 5432, ForwardProblem::Target},
      {ForwardKind::Local, 8080, "db", 0, ForwardProblem::Target},
      {ForwardKind::Local, 8080, "db", 5432, std::nullopt},
      {ForwardKind::Remote, 0, "127.0.0.1", 3000, std::nullopt},
      {ForwardKind::Remote, 0, "", 3000, ForwardProblem::Target},
      {ForwardKind::Dynamic, 1080, "", 0, std::nullopt},
      {ForwardKind::Dynamic, 0, "", 0, ForwardProblem::Port},
  };
  for (const auto& c : cases) {
    Forward f;
    f.kind = c.kind;
    f.port = c.port;
    f.to_host = c.to_host;
    f.to_port = c.to_port;
    auto r = f.check();
    // Stays empty when check succeeds, so success and failure go through the same comparison.
    std::optional<ForwardProblem> got;
    if (!r) got = r.error();
    EXPECT_EQ(got, c.problem) << name_of(c.kind) << " " << c.port << " '" << c.to_host << "'";
  }
}

TEST(Proxy, SecretKey) { EXPECT_EQ(network::Proxy::secret_key(7), "proxy:7"); }

}  // namespace
}  // namespace tarnwick::config
