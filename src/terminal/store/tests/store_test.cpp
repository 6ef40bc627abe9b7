// The connection store over a real data folder: the unreadable catalogue that is never
// written, save errors that come and go, temporary connections and the vault clean-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "i18n/i18n.hpp"
#include "terminal/store/store.hpp"
#include "testing/process.hpp"

namespace tarnwick::store {
namespace {

namespace fs = std::filesystem;
using tarnwick::testing::read_file;
using tarnwick::testing::TempDir;
using tarnwick::testing::write_file;

// Leaves the id at its default: add_temp() assigns one itself, but a test that stores the
// connection in a catalogue has to set it first.
config::Connection ssh(std::string host, std::uint16_t port, std::string user) {
  config::Connection c;
  c.host = std::move(host);
  c.port = port;
  c.user = std::move(user);
  return c;
}

// Differs from ssh() only in the protocol, so a test that compares the two shows the effect of the
// protocol alone.
config::Connection telnet(std::string host, std::uint16_t port, std::string user) {
  auto c = ssh(std::move(host), port, std::move(user));
  c.protocol = config::TelnetOptions{};
  return c;
}

// The messages are compared as text and the language is shared by the whole process, so each test
// starts by setting English. Each test also gets its own folder, which means that no
// connections.toml exists until the test makes one.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  TempDir dir_{"tarnwick-store"};
};

TEST_F(StoreTest, AnUnreadableCatalogueIsLeftByteForByteForTheWholeRun) {
  // The table header lacks its second closing bracket, so the parser fails before it reaches any
  // record.
  const std::string broken = "[[connection]\nid = 1\nname = \"web\"\n";
  write_file(dir_ / "connections.toml", broken);
  auto s = Store::load(dir_.path());
  ASSERT_TRUE(s->unreadable());
  ASSERT_TRUE(s->file_error());
  EXPECT_NE(s->file_error()->find("connections.toml could not be read"), std::string::npos);
  EXPECT_TRUE(s->connections().connections.empty());

  int notified = 0;
  auto sub = s->observe([&] { ++notified; });
  auto added = ssh("web", 22, "root");
  added.id = 1;
  // change() edits memory before it tries to save, so the refused save does not undo the upsert,
  // and the observer is still called once.
  auto r = s->change([&](config::Connections& c) { c.upsert(added); });
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(s->connections().connections.size(), 1u);  // memory has the change
  EXPECT_EQ(read_file(dir_ / "connections.toml"), broken);
  // The refused save returns before it touches file_error_, so the text set by load() is still
  // there.
  EXPECT_NE(s->file_error()->find("could not be read"), std::string::npos);

  bool pruned = false;
  s->prune_vault([&](const VaultLookups&) { pruned = true; });
  EXPECT_FALSE(pruned) << "every secret would look orphaned against an empty catalogue";
}

// A file that is not TOML is told in the run's language, with where the parser stopped, and
// never in the parser's own English.
TEST_F(StoreTest, ASyntaxErrorIsToldInTheRunsLanguage) {
  // The third line is seven characters long, "name = " with its trailing space, so the missing
  // value is reported at column 8.
  write_file(dir_ / "connections.toml", "version = 2\n[[connection]]\nname = \n");
  const std::string english = Store::load(dir_.path())->file_error().value_or("");
  EXPECT_NE(english.find("(line 3, column 8: a key = value line is not complete)"),
            std::string::npos)
      << english;
  for (auto locale :
       {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
    // The language has to be set before the load, because load() builds the error text once and
    // stores it as a finished string.
    i18n::set_locale(i18n::Locale(locale));
    const std::string shown = Store::load(dir_.path())->file_error().value_or("");
    SCOPED_TRACE(shown);
    EXPECT_NE(shown.find(std::string(i18n::t(i18n::Key::toml_pair))), std::string::npos);
    // The line number must survive translation, as it tells the user where to look.
    EXPECT_NE(shown.find('3'), std::string::npos);
    EXPECT_EQ(shown.find("Error while parsing"), std::string::npos);
    EXPECT_EQ(shown.find("expected"), std::string::npos);
  }
  i18n::set_locale(i18n::Locale::english());
}

// What is left of a shown text once the names that are the same in every language are taken out:
// any English word in it is a reason the user cannot read.
std::string english_words(std::string text, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
      text.erase(at, name.size());
  }
  std::string words;
  // Runs of one or two letters are not counted, so only words of three letters or more are
  // reported.
  const std::regex word("[A-Za-z]{3,}");
  for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
    words += it->str() + " ";
  // The words come back as one string, so a failed comparison with "" prints exactly what was left
  // untranslated.
  return words;
}

TEST_F(StoreTest, EveryReasonTheFileIsRefusedIsToldInTheRunsLanguage) {
  // A complete record on its own. Cases that append one line to it have that line as their only
  // fault, and it lands in the first connection, hence the place "connection[0]".
  const std::string one =
      "version = 2\n[[connection]]\nid = 1\nname = \"a\"\nhost = \"h\"\nuser = \"u\"\n";
  // `make` gets the path rather than a text because one case puts a folder there instead of a
  // file.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string key;      // the place the text must name, if any
    std::string english;  // what the English run says of it
  };
  const std::vector<Case> cases{
      {"a port out of range", [&](const fs::path& p) { write_file(p, one + "port = 70000\n"); },
       "connection[0].port", "“connection[0].port” holds a value that is not allowed"},
      {"a value of the wrong type",
       [&](const fs::path& p) { write_file(p, one + "port = \"22\"\n"); }, "connection[0].port",
       "“connection[0].port” holds a value of the wrong type"},
      {"an unknown protocol",
       [&](const fs::path& p) { write_file(p, one + "protocol = \"gopher\"\n"); },
       "connection[0].protocol",
       "“connection[0].protocol” holds a name this version does not know"},
      {"a missing key",
       [](const fs::path& p) {
         // Written out in full because `one` already has a host, and this case needs a record
         // without it.
         write_file(p, "version = 2\n[[connection]]\nid = 1\nname = \"a\"\nuser = \"u\"\n");
       },
       "connection[0].host", "“connection[0].host” is missing"},
      {"a group that is no text",
       [](const fs::path& p) { write_file(p, "version = 2\ngroup = [1]\n"); }, "group[0]",
       "“group[0]” holds a value of the wrong type"},
      {"a newer format", [](const fs::path& p) { write_file(p, "version = 9\n"); }, "",
       "the file is from a newer Tarnwick Terminal (format 9)"},
      {"bytes that are not text", [](const fs::path& p) { write_file(p, "group = [\"\xff\"]\n"); },
       "", "the file is not valid UTF-8 text"},
      {"a folder in its place", [](const fs::path& p) { fs::create_directories(p); }, "",
       "a folder, not a file"},
  };
  // Without this list the file name alone would count as two English words, "connections" and
  // "toml", and "UTF-8" would leave "UTF".
  const std::vector<std::string> names{"connections.toml", "Tarnwick Terminal", "UTF-8"};
  const fs::path file = dir_ / "connections.toml";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all copes with a plain file, a folder and nothing at all, so a case does not depend
    // on what the one before it left behind.
    fs::remove_all(file);
    c.make(file);
    i18n::set_locale(i18n::Locale::english());
    const std::string english = Store::load(dir_.path())->file_error().value_or("");
    // The reason stands in brackets within the longer message, so the brackets are part of the
    // match and show that nothing else was added to it.
    EXPECT_NE(english.find("(" + c.english + ")"), std::string::npos) << english;
    for (auto locale :
         {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
      i18n::set_locale(i18n::Locale(locale));
      const std::string shown = Store::load(dir_.path())->file_error().value_or("");
      SCOPED_TRACE(shown);
      ASSERT_FALSE(shown.empty());
      if (!c.key.empty()) EXPECT_NE(shown.find(c.key), std::string::npos);
      // A fresh copy for each language, so the key of one case is never excused in the next.
      std::vector<std::string> same = names;
      // An empty key would make english_words() loop without end, so a harmless "-" takes its
      // place.
      same.push_back(c.key.empty() ? "-" : c.key);
      EXPECT_EQ(english_words(shown, same), "");
    }
  }
  i18n::set_locale(i18n::Locale::english());

  // A write that cannot land says why in the run's language too.
  fs::remove_all(file);
  i18n::set_locale(i18n::Locale(i18n::Locale::ja));
  // Loaded while nothing is in the way. With the folder already there the store would be
  // unreadable, and save() would stop at its first check without setting a new error text.
  auto s = Store::load(dir_.path());
  fs::create_directories(file / "in-the-way");
  ASSERT_FALSE(s->save().ok());
  const std::string failed = s->file_error().value_or("");
  EXPECT_EQ(english_words(failed, names), "") << failed;
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(StoreTest, AFailedWriteIsReportedUntilTheNextGoodOne) {
  // No file exists yet, and that counts as readable: the store starts empty and is allowed to
  // save.
  auto s = Store::load(dir_.path());
  ASSERT_FALSE(s->unreadable());
  std::vector<std::string> told;
  s->set_on_save_failed([&](const std::string& e) { told.push_back(e); });

  // A folder in the file's place: the replacement cannot land.
  fs::create_directories(dir_ / "connections.toml" / "in-the-way");
  auto c = ssh("db", 22, "admin");
  c.id = 3;
  auto failed = s->change([&](config::Connections& cat) { cat.upsert(c); });
  ASSERT_FALSE(failed.ok());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].starts_with("connections.toml: ")) << told[0];
  // The sink and file_error() must carry the same text, so that the toast and the centre agree.
  EXPECT_EQ(s->file_error(), told[0]);
  // The write failed but the edit is still in memory, which is what makes the later retry
  // possible.
  EXPECT_EQ(s->connections().get(3)->host, "db");

  fs::remove_all(dir_ / "connections.toml");
  // No new edit is made here: a plain save() writes the change that was waiting, and its success
  // clears the error.
  EXPECT_TRUE(s->save().ok());
  EXPECT_FALSE(s->file_error());
  // A second store reads the folder afresh, which proves that connection 3 reached the disk and
  // not just memory.
  EXPECT_EQ(Store::load(dir_.path())->connections(), s->connections());
}

// The cases share one store and must run in this order, as each expected id depends on the entries
// before it. "Web1" takes offset 0 and "web1" finds it again; "Root" finds no match with one entry
// present and takes 1, port 2222 takes 2 and telnet takes 3. The last case differs from that
// telnet entry only in host case, so it gets 3 again.
TEST_F(StoreTest, TemporaryConnectionsAreMatchedByPlaceAndProtocol) {
  auto s = Store::load(dir_.path());
  struct Case {
    const char* what;
    config::Connection c;
    bool save;
    std::uint64_t id;  // offset from the first temporary id
  };
  const Case cases[] = {
      {"first", ssh("Web1", 22, "root"), false, 0},
      {"host case ignored", ssh("web1", 22, "root"), true, 0},
      {"user case counts", ssh("web1", 22, "Root"), false, 1},
      {"port counts", ssh("web1", 2222, "root"), false, 2},
      {"telnet is another place", telnet("web1", 22, "root"), false, 3},
      {"the same telnet again", telnet("WEB1", 22, "root"), false, 3},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(s->add_temp(k.c, k.what, k.save), Store::kTempBase + k.id) << k.what;
  }
  // Six calls gave four entries; the two repeats added none.
  ASSERT_EQ(s->temps().size(), 4u);
  // The first entry keeps its first text and connection; "save" switched on and stays on.
  EXPECT_EQ(s->temps()[0].text, "first");
  EXPECT_EQ(s->temps()[0].connection.host, "Web1");
  EXPECT_TRUE(s->temps()[0].save);
  // Passing false must not take back the true from the second case: the user already asked for
  // this connection to be saved.
  s->add_temp(ssh("web1", 22, "root"), "again", false);
  EXPECT_TRUE(s->temps()[0].save);
  EXPECT_TRUE(s->temps()[3].connection.telnet());
}

TEST_F(StoreTest, LookupsPreferTheCatalogue) {
  auto c = ssh("web1", 22, "root");
  c.id = 7;
  c.name = "saved";
  config::Connections cat;
  cat.upsert(c);
  // Written through the catalogue itself before the store exists, so the store has to find
  // connection 7 by loading it.
  ASSERT_TRUE(cat.save(dir_.path()).ok());
  auto s = Store::load(dir_.path());
  // Same host, port and user as saved connection 7, yet it gets an id of its own, because
  // add_temp() searches only the temporary entries.
  const auto temp = s->add_temp(ssh("web1", 22, "root"), "web1", false);
  ASSERT_NE(s->get(7), nullptr);
  EXPECT_EQ(s->get(7)->name, "saved");
  ASSERT_NE(s->get(temp), nullptr);
  EXPECT_EQ(s->get(temp)->host, "web1");
  // One past the only temporary id, so neither list has it and the lookup ends in null.
  EXPECT_EQ(s->get(temp + 1), nullptr);

  bool ran = false;
  // `ran` guards the checks inside the callback: if it were never called, they would all be
  // skipped and the test would pass without having tested anything.
  s->prune_vault([&](const VaultLookups& l) {
    ran = true;
    EXPECT_TRUE(l.connection(7));
    EXPECT_FALSE(l.connection(8));
    EXPECT_FALSE(l.credential(1));
    EXPECT_FALSE(l.key("k1"));
  });
  EXPECT_TRUE(ran);
}

TEST_F(StoreTest, RecentChangesAreWrittenAtOnce) {
  auto s = Store::load(dir_.path());
  s->recent().add("root@web1", 100);
  s->recent().add("telnet://box", 200);
  // add() changed only the list in memory; without this call the second store would not find the
  // entries.
  s->save_recent();
  auto again = Store::load(dir_.path());
  ASSERT_EQ(again->recent().recent.size(), 2u);
  // The entry added last, which also has the higher number, comes back first.
  EXPECT_EQ(again->recent().recent[0].text, "telnet://box");
}

// A connection added in an editor between two saves of the program stays, the program's new one
// takes the id after it, and a connection changed on both sides is named to the user.
TEST_F(StoreTest, AnEditOutsideBetweenTwoSavesIsKeptAndAClashIsTold) {
  auto s = Store::load(dir_.path());
  std::vector<std::string> told;
  s->set_on_clash([&](const std::vector<std::string>& names) { told = names; });
  auto web = ssh("web", 22, "root");
  web.id = 1;
  web.name = "web";
  // After this save the program and the file agree on connection 1, the common ground for the
  // edits that follow.
  ASSERT_TRUE(s->change([&](config::Connections& c) { c.upsert(web); }));

  // A separate catalogue object plays the editor: it changes the file without the store knowing.
  auto outside = config::Connections::load(dir_.path());
  ASSERT_TRUE(outside);
  auto typed = ssh("typed", 22, "me");
  typed.id = 2;
  typed.name = "typed";
  outside->upsert(typed);
  ASSERT_TRUE(outside->save(dir_.path()));

  // The new-connection form chose its id before the file changed.
  auto mine = ssh("mine", 22, "root");
  // The store knows only id 1, so it picks 2, the id that the outside edit has just used in the
  // file.
  mine.id = s->connections().next_id();
  mine.name = "mine";
  s->connections().upsert(mine);
  ASSERT_TRUE(s->save());
  // Asked with the id from before the save: 2 was taken in the file, so "mine" moved to 3. A
  // caller that still holds 2 would otherwise end up at "typed".
  EXPECT_EQ(s->saved_id("connection", 2), 3u);
  // Two new records that want the same id are not a clash; both are kept.
  EXPECT_TRUE(told.empty());
  auto back = config::Connections::load(dir_.path());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->connections.size(), 3u);
  EXPECT_EQ(back->get(2)->name, "typed");
  EXPECT_EQ(back->get(3)->name, "mine");
  EXPECT_EQ(*back, s->connections()) << "the program now shows what the file holds";

  outside = config::Connections::load(dir_.path());
  // Both sides now change the host of connection 1, starting from the same saved value, and that
  // is a real clash.
  outside->get(1)->host = "edited.outside";
  ASSERT_TRUE(outside->save(dir_.path()));
  ASSERT_TRUE(s->change([](config::Connections& c) { c.get(1)->host = "edited.here"; }));
  // The sink gets the record's name, not its id. The assignment in the sink replaces the list, so
  // this is the result of the latest clash alone.
  EXPECT_EQ(told, (std::vector<std::string>{"web"}));
  EXPECT_EQ(config::Connections::load(dir_.path())->get(1)->host, "edited.here");
}

// A file that does not read at the moment of a save (an editor half way) is not written over;
// the change waits in memory and the user is told why.
TEST_F(StoreTest, ASaveOverAFileBrokenOutsideIsRefusedUntilItReadsAgain) {
  // Loaded before the broken file appears, so unreadable() stays false and the refusal comes from
  // reading the file again during the save.
  auto s = Store::load(dir_.path());
  std::string failed;
  s->set_on_save_failed([&](const std::string& e) { failed = e; });
  const std::string broken = "version = 2\n[[connection]\nid = 1\n";
  write_file(dir_ / "connections.toml", broken);
  auto web = ssh("web", 22, "root");
  web.id = 1;
  EXPECT_FALSE(s->change([&](config::Connections& c) { c.upsert(web); }));
  EXPECT_EQ(read_file(dir_ / "connections.toml"), broken);
  // rfind with start 0 can match only at the beginning, so this checks the prefix.
  EXPECT_EQ(failed.rfind("connections.toml: line 2", 0), 0u) << failed;
  fs::remove(dir_ / "connections.toml");
  // With the broken file gone the next save goes through and writes the connection that was
  // waiting in memory.
  ASSERT_TRUE(s->save());
  EXPECT_EQ(config::Connections::load(dir_.path())->connections.size(), 1u);
}

}  // namespace
}  // namespace tarnwick::store
