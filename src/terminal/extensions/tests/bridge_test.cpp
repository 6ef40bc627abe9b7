/*
 * Exercises a Bridge the way a script does, by method name and JSON parameters, and checks the
 * answer, the effect handed back and what reaches the log or the disk. The fixture gives each test
 * its own data folder and an editable list of connections, and its make builds a bridge with
 * chosen permissions. The tests cover the order of refusals, how a connection is named, answers
 * with effects, audit lines and the storage file. Expected messages are spelled out in full, so
 * changing a text in the bridge breaks the matching test.
 */
#include "terminal/extensions/bridge.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/log.hpp"
#include "testing/kept_log.hpp"
#include "testing/process.hpp"

namespace tarnwick::extensions::bridge {
namespace {

namespace ext = config::extensions;
using nlohmann::json;

// The lines logged at info level and above, with their targets.
std::vector<std::pair<std::string, std::string>> kept_lines() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& l : tarnwick::testing::kept_log().lines()) out.emplace_back(l.target, l.message);
  return out;
}

// Port and protocol keep their defaults, which the tests rely on: the list of connections shows
// port 22, and only the entry made Telnet is refused as not SSH.
config::Connection saved(std::uint64_t id, std::string name, std::string host = "10.0.0.1") {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = std::move(host);
  c.user = "ann";
  return c;
}

struct BridgeTest : ::testing::Test {
  // Holds the data folder of one test, so a storage file written by one test is not seen by the
  // next.
  testing::TempDir data{"tarnwick-bridge"};
  config::Connections catalogue;

  // The manifest declares exactly what is granted, so a permission missing here is both undeclared
  // and not granted.
  std::unique_ptr<Bridge> make(std::vector<ext::Permission> granted) {
    ext::Manifest m;
    m.id = "disk-check";
    m.name = "Disk check";
    m.version = "1.0";
    m.permissions = granted;
    Env env;
    env.data_dir = data.path();
    // The bridge asks for the list at call time, so tests may edit `catalogue` after make. The
    // explicit return type avoids returning a copy, and the captured `this` means a bridge must
    // not outlive its fixture.
    env.catalogue = [this]() -> const config::Connections& { return catalogue; };
    env.program_version = "0.1.3";
    return std::make_unique<Bridge>(m, granted, env);
  }
  static std::string error_of(const Called& c) {
    auto* e = c.answer.error_text();
    return e ? *e : std::string("(no error)");
  }
  std::filesystem::path storage_file() const { return ext::data_file(data.path(), "disk-check"); }
};

// Most rows break more than one rule, and the expected message tells which check ran first. A
// blank command to "box" reports the wrong kind of connection, while a blank command to the
// unconnected "web1" reports the command.
TEST_F(BridgeTest, RefusalsComeInTheOrderOfTheChecks) {
  catalogue.connections = {saved(1, "web1"), saved(2, "box")};
  // Makes "box" a Telnet connection, for the row that needs a saved connection which is not SSH.
  catalogue.connections[1].protocol = config::TelnetOptions{};
  auto none = make({});
  auto all = make({ext::Permission::Connections, ext::Permission::Exec, ext::Permission::Terminal,
                   ext::Permission::Terminals});
  // Has no Terminal permission, so its terminal.open row would fail either way; getting AUTOMATIC
  // proves that this check comes first.
  auto automatic = make({ext::Permission::Exec});
  automatic->set_automatic(true);
  const std::string exec_perm =
      "permission \"exec\" not granted (declare it in extension.toml and allow it in Settings → "
      "Extensions)";
  struct Case {
    Bridge* bridge;
    const char* method;
    json params;
    std::string error;
  };
  const Case cases[] = {
      {none.get(), "SSH.exec", json::object(), "unknown method SSH.exec"},
      {none.get(), "info ", json::object(), "unknown method info "},
      {none.get(), "ssh.exec", {{"connection", "nowhere"}}, exec_perm},
      {none.get(), "connections.list", json::object(),
       "permission \"connections\" not granted (declare it in extension.toml and allow it in "
       "Settings → Extensions)"},
      // The "to" check comes before the permission it needs.
      {none.get(),
       "terminal.send",
       {{"to", {5}}},
       "to must be a terminal id or a list of them (from terminal.list)"},
      {none.get(),
       "terminal.send",
       {{"to", "t5"}},
       "permission \"terminals\" not granted (declare it in extension.toml and allow it in "
       "Settings → Extensions)"},
      {all.get(), "terminal.send", {{"to", json::array()}}, "to is empty"},
      {all.get(),
       "terminal.send",
       {{"to", json(std::vector<std::string>(51, "t1"))}},
       "to names more than 50 terminals"},
      // An automatic run is refused before its permissions are looked at.
      {automatic.get(), "terminal.open", {{"connection", 1}}, AUTOMATIC},
      {all.get(),
       "ssh.exec",
       {{"connection", "box"}, {"command", "  "}},
       "\"box\" is not an SSH connection"},
      {all.get(), "ssh.exec", {{"connection", "web1"}, {"command", "   "}}, "command is empty"},
      {all.get(),
       "ssh.exec",
       {{"connection", "web1"}, {"command", "uptime"}},
       "\"web1\" is not connected: call tarnwick.ssh.connect first"},
      {all.get(), "ssh.connected", {{"connection", "Web1"}}, "no saved connection \"Web1\""},
      {all.get(), "ssh.connected", {{"connection", nullptr}}, "no saved connection null"},
      {all.get(), "ssh.connected", {{"connection", -1}}, "no saved connection -1"},
      {all.get(), "ssh.connected", {{"connection", 1.5}}, "no saved connection 1.5"},
      {none.get(), "ui.notify", json::array(), "text is missing"},
      {none.get(), "ui.openUrl", {{"url", 3}}, "url is missing"},
      {none.get(), "storage.set", {{"key", 3}}, "key is missing"},
      {none.get(), "ui.select", {{"text", "Pick"}, {"items", json::array()}}, "items is empty"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of(c.bridge->call(c.method, c.params)), c.error) << c.method;
}

TEST_F(BridgeTest, ConnectionArgumentsNameSavedConnections) {
  // The third entry is named "12", which is also the id of the second, so a lookup of "12" shows
  // whether ids or names win.
  catalogue.connections = {saved(7, "web"), saved(12, "db"), saved(3, "12")};
  auto b = make({ext::Permission::Exec});
  // Gives the name of the connection found, or the error text, so both outcomes fit one
  // comparison.
  auto named = [&](json arg) -> std::string {
    auto c = b->connection(arg);
    return c ? c->name : c.error();
  };
  // Text made of digits is read as a number, so leading zeros do not matter: "007" finds id 7.
  EXPECT_EQ(named("007"), "web");
  // A space in front is not skipped, and the argument is quoted in the message so that the space
  // can be seen.
  EXPECT_EQ(named(" 7"), "no saved connection \" 7\"");
  // A float with a whole value counts as an id: 3.0 finds id 3, whose name happens to be "12".
  EXPECT_EQ(named(3.0), "12");
  EXPECT_EQ(named("12"), "db");  // an id first, then a name
  // A plus sign is accepted as part of the number.
  EXPECT_EQ(named("+12"), "db");

  // In a connect run the run's own connection is named by its id even when it is not saved,
  // and by its name before any other of that name.
  auto temp = saved(std::uint64_t{1} << 48, "web");
  b->pin(temp, "");
  EXPECT_EQ(b->connection(std::to_string(temp.id))->id, temp.id);
  // Before the pin this name led to id 7; now the run's own connection wins.
  EXPECT_EQ(b->connection("web")->id, temp.id);
  // This pin takes the place of the first. Its name equals the id of "db", and the bridge refuses
  // to choose between them.
  b->pin(saved(99, "12"), "");
  EXPECT_EQ(named("12"),
            "\"12\" is the name of this run's connection and the id of \"db\": use "
            "ctx.connection.id for this one, or the other's id as a number");
}

TEST_F(BridgeTest, AnswersAndEffects) {
  catalogue.connections = {saved(5, "web1")};
  catalogue.connections[0].group = "prod";
  auto b = make({ext::Permission::Connections, ext::Permission::Terminal});
  // The method needs no parameters, so a list in their place does no harm.
  auto info = b->call("info", json::array());
  EXPECT_EQ(*info.answer.json_value(), json::parse(R"({"id":"disk-check","name":"Disk check",
      "version":"1.0","permissions":["connections","terminal"],"tarnwick":"0.1.3"})"));
  EXPECT_EQ(make({})->call("info", {}).answer.json_value()->at("permissions"), json::array());
  // The id is given as text, "5", although the connection holds it as a number.
  EXPECT_EQ(*b->call("connections.list", {}).answer.json_value(),
            json::parse(R"([{"id":"5","name":"web1","group":"prod","host":"10.0.0.1","port":22,
                             "user":"ann"}])"));

  // Values of the wrong type are not refused here: the number becomes an empty text and "yes"
  // counts as false. Leaving out "to" leaves the target unset.
  auto send = b->call("terminal.send", {{"text", 4}, {"run", "yes"}});
  ASSERT_TRUE(send.effect);
  const auto& s = std::get<effect::Send>(*send.effect);
  EXPECT_EQ(s.text, "");
  EXPECT_FALSE(s.run);
  EXPECT_FALSE(s.to);

  auto open = b->call("terminal.open", {{"connection", "web1"}});
  // The bridge does not connect by itself; it answers null and returns an effect with the id that
  // "web1" stands for.
  EXPECT_EQ(std::get<effect::Connect>(*open.effect).id, 5u);
  EXPECT_EQ(*open.answer.json_value(), json(nullptr));
  auto list = make({ext::Permission::Terminals})->call("terminal.list", {});
  // An effect can come with an error answer: the call reports NOT_HERE and still hands back the
  // request for the terminals.
  EXPECT_EQ(error_of(list), NOT_HERE);
  EXPECT_TRUE(std::holds_alternative<effect::Terminals>(*list.effect));
}

TEST_F(BridgeTest, AuditLinesShowOnlyTheFirstWord) {
  bool mine = false;
  // The kept log is shared by the process, so lines from earlier tests are cleared, and `mine`
  // tells whether this logger is really the one installed.
  tarnwick::testing::kept_log(&mine).clear();
  ASSERT_TRUE(mine) << "another logger took the process first";
  log::set_level(log::Level::Info);
  catalogue.connections = {saved(5, "web1")};
  auto b = make({ext::Permission::Terminal, ext::Permission::Terminals});
  b->audit("exec", " on web1", "df -h /");
  // The first word contains characters beyond a plain command name, so it is replaced by "…". The
  // length still counts all 12 characters.
  b->audit("exec", " on web1", "rm$(x) -rf /");
  (void)b->call("terminal.send", {{"text", "secret words"}, {"to", {"t1", "t2"}}});
  (void)b->call("terminal.open", {{"connection", 5}});
  const std::vector<std::pair<std::string, std::string>> want = {
      {"tarnwick_terminal::bridge", "extension disk-check: exec on web1 `df` (7 chars)"},
      {"tarnwick_terminal::bridge", "extension disk-check: exec on web1 `…` (12 chars)"},
      {"tarnwick_terminal::bridge",
       "extension disk-check: terminal.send on 2 terminal(s) `…` (12 chars)"},
      {"tarnwick_terminal::bridge", "extension disk-check: terminal.open on web1 `…` (0 chars)"},
  };
  // Compares the full list, so an additional line fails the test as well. For terminal.send even a
  // plain first word such as "secret" must not appear.
  EXPECT_EQ(kept_lines(), want);
  // At 65 characters the word is too long to show and is replaced whole, not cut short.
  EXPECT_EQ(shown_word(std::string(65, 'a')), "…");
  // A tab ends the first word just as a space does.
  EXPECT_EQ(shown_word("ls\t-l"), "ls");
}

TEST_F(BridgeTest, StorageKeepsKeyOrderAndItsLimit) {
  auto b = make({});
  EXPECT_EQ(*b->call("storage.get", {{"key", "k"}}).answer.json_value(), json(nullptr));
  // Reading must not create the file; only a set does.
  EXPECT_FALSE(std::filesystem::exists(storage_file()));
  ASSERT_EQ(error_of(b->call("storage.set", {{"key", "z"}, {"value", 1}})), "(no error)");
  // Only the owner may enter the folder, mode 0700, and the first set has to create it that way.
  EXPECT_EQ(std::filesystem::status(storage_file().parent_path()).permissions(),
            std::filesystem::perms::owner_all)
      << "private like the rest of the data folder";
  // Leaving out the value stores null under the key and does not remove it.
  ASSERT_EQ(error_of(b->call("storage.set", {{"key", "a"}})), "(no error)");
  // Writing "z" again must keep it ahead of "a": the file follows first insertion, not the
  // alphabet or the latest change.
  ASSERT_EQ(error_of(b->call("storage.set", {{"key", "z"}, {"value", {1, 2}}})), "(no error)");
  std::stringstream file;
  file << std::ifstream(storage_file()).rdbuf();
  EXPECT_EQ(file.str(), "{\n  \"z\": [\n    1,\n    2\n  ],\n  \"a\": null\n}");
  EXPECT_EQ(*b->call("storage.get", {{"key", "z"}}).answer.json_value(), (json{1, 2}));
  // A key that is not text reads as null, while the same mistake in a set is refused.
  EXPECT_EQ(*b->call("storage.get", {{"key", 5}}).answer.json_value(), json(nullptr));

  const auto before = file.str();
  // The value alone takes 1,048,576 characters, so quotes, key and the older entries push the file
  // over the limit.
  EXPECT_EQ(
      error_of(b->call("storage.set", {{"key", "big"}, {"value", std::string(1 << 20, 'x')}})),
      "storage is limited to 1 MB");
  std::stringstream after;
  after << std::ifstream(storage_file()).rdbuf();
  // The refused set must leave the earlier file byte for byte as it was.
  EXPECT_EQ(after.str(), before);
}

// Storage files that are not what the store writes: each call refuses and the file stays.
TEST_F(BridgeTest, HostileStorageFilesAreRefusedAndLeftAlone) {
  auto b = make({});
  std::filesystem::create_directories(storage_file().parent_path());
  const std::string prefix = "its saved data could not be read (left as it is): ";
  auto refused = [&](const char* what) {
    // The set is tried too because it loads the old data first: it must fail there and not replace
    // the file with a fresh object.
    for (const char* method : {"storage.get", "storage.set"}) {
      auto e = error_of(b->call(method, {{"key", "k"}, {"value", 1}}));
      // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
      // reason after it free.
      EXPECT_EQ(e.rfind(prefix, 0), 0u) << what << " " << method << ": " << e;
    }
  };
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // bridge reads it.
  std::ofstream(storage_file()) << "[1, 2]";
  refused("a list");
  std::stringstream kept_text;
  kept_text << std::ifstream(storage_file()).rdbuf();
  EXPECT_EQ(kept_text.str(), "[1, 2]");

  std::ofstream(storage_file(), std::ios::trunc) << "\"" << std::string(1 << 20, 'x') << "\"";
  refused("1 MiB + 1");
  // 1,048,576 letters and two quotes. The unchanged size shows that neither call rewrote the file.
  EXPECT_EQ(std::filesystem::file_size(storage_file()), (1u << 20) + 2);

  // Accepted, a value this deep took the UI thread's stack with it when it was dumped.
  std::ofstream(storage_file(), std::ios::trunc)
      << "{\"k\": " << std::string(300000, '[') << std::string(300000, ']') << "}";
  // The file is about 600,000 bytes, below the size limit, so it takes the depth check to refuse
  // it.
  refused("nested 300,000 deep");

  // The path must be free first, since create_symlink fails on an existing file.
  std::filesystem::remove(storage_file());
  std::filesystem::create_symlink("/dev/zero", storage_file());
  // The device never reaches an end, so a read without a bound would not return.
  refused("a link to /dev/zero");
  std::filesystem::remove(storage_file());
  ASSERT_EQ(::mkfifo(storage_file().c_str(), 0600), 0);
  // Opening a pipe for reading normally waits for a writer, and there is none here; the test also
  // fails by hanging if the bridge waits.
  refused("a named pipe");
  // A set that went through would have put a regular file in place of the pipe.
  EXPECT_TRUE(std::filesystem::is_fifo(storage_file()));
}

}  // namespace
}  // namespace tarnwick::extensions::bridge
