// Files the user edits while the program runs: the program's changes are applied to what the
// file holds now, records changed on both sides are named, and a file that does not read is
// not written over.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/catalogue_io.hpp"
#include "config/connections.hpp"
#include "config/outside_edit.hpp"
#include "config/snippets.hpp"
#include "testing/process.hpp"

namespace tarnwick::config {
namespace {

namespace fs = std::filesystem;
using tarnwick::testing::read_file;
using tarnwick::testing::TempDir;
using tarnwick::testing::write_file;

// Fields that are not passed keep fixed values, so two connections built from the same arguments
// are equal and a merge sees no difference between them.
Connection conn(std::uint64_t id, std::string name, std::string host = "h") {
  Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = std::move(host);
  c.user = "u";
  return c;
}

// Flattens each record to id:name@host and keeps the order, so the expected lists check positions
// as well as contents.
std::vector<std::string> names(const Connections& c) {
  std::vector<std::string> out;
  for (const auto& r : c.connections)
    out.push_back(std::to_string(r.id) + ":" + r.name + "@" + r.host);
  return out;
}

// Each case starts from a base of two connections, 1 "a" and 2 "b"; `ours` and `theirs` edit
// copies of it.
struct Case {
  const char* what;
  // Plain function pointers, so the edits have to be lambdas without captures.
  void (*ours)(Connections&);
  void (*theirs)(Connections&);
  std::vector<std::string> merged;
  // Names of the records that both sides changed in different ways. The same change made twice is
  // not a clash.
  std::vector<std::string> clashes;
};

// merge compares both sides with their common base to tell who changed what. In the first case
// both sides add id 3: the file's record keeps the number and the program's moves to 4. Where both
// sides touched one record the program's version wins, and the name is reported so that the user
// can be told.
TEST(OutsideEdit, ConnectionsAreJoinedRecordByRecord) {
  const Case cases[] = {
      {"both add under the next id: ours moves above every id",
       [](Connections& c) { c.upsert(conn(3, "ours")); },
       [](Connections& c) { c.upsert(conn(3, "theirs")); },
       {"1:a@h", "2:b@h", "3:theirs@h", "4:ours@h"},
       {}},
      {"deleted outside, untouched here",
       [](Connections&) {},
       [](Connections& c) { c.remove(1); },
       {"2:b@h"},
       {}},
      {"deleted here, untouched outside",
       [](Connections& c) { c.remove(2); },
       [](Connections&) {},
       {"1:a@h"},
       {}},
      {"different records changed",
       [](Connections& c) { c.get(1)->host = "x"; },
       [](Connections& c) { c.get(2)->host = "y"; },
       {"1:a@x", "2:b@y"},
       {}},
      {"the same change on both sides",
       [](Connections& c) { c.get(1)->host = "x"; },
       [](Connections& c) { c.get(1)->host = "x"; },
       {"1:a@x", "2:b@h"},
       {}},
      {"one record changed on both sides: ours is kept and named",
       [](Connections& c) { c.get(1)->host = "ours"; },
       [](Connections& c) { c.get(1)->host = "theirs"; },
       {"1:a@ours", "2:b@h"},
       {"a"}},
      {"changed outside, deleted here: stays deleted and is named",
       [](Connections& c) { c.remove(2); },
       [](Connections& c) { c.get(2)->host = "y"; },
       {"1:a@h"},
       {"b"}},
      {"moved about here, one added outside",
       [](Connections& c) { std::swap(c.connections[0], c.connections[1]); },
       [](Connections& c) { c.upsert(conn(3, "c")); },
       {"2:b@h", "1:a@h", "3:c@h"},
       {}},
  };
  Connections base;
  base.upsert(conn(1, "a"));
  base.upsert(conn(2, "b"));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Both sides begin as fresh copies, so base stays the common ancestor for every case.
    Connections ours = base, theirs = base;
    k.ours(ours);
    k.theirs(theirs);
    auto m = Connections::merge(base, ours, theirs);
    EXPECT_EQ(names(m.value), k.merged);
    EXPECT_EQ(m.clashes, k.clashes);
  }
}

// Recording when a connection was reached is no edit of the user's: it never hides what was
// changed outside, and the later time stays.
TEST(OutsideEdit, AConnectTimeJoinsAnOutsideEditOfTheSameConnection) {
  Connections base;
  base.upsert(conn(1, "a"));
  // Both sides start at 100. The program moves to 200 and the file still says 100 but has a new
  // host; the result takes the host from the file and 200 from the program, without a clash.
  base.connections[0].last_connected = 100;
  Connections ours = base, theirs = base;
  ours.connections[0].last_connected = 200;
  theirs.connections[0].host = "edited";
  auto m = Connections::merge(base, ours, theirs);
  EXPECT_TRUE(m.clashes.empty());
  ASSERT_EQ(m.value.connections.size(), 1u);
  EXPECT_EQ(m.value.connections[0].host, "edited");
  EXPECT_EQ(m.value.connections[0].last_connected, 200u);
}

TEST(OutsideEdit, ProxiesCredentialsAndGroupsAreJoinedToo) {
  Connections base;
  base.groups = {"web"};
  Connections ours = base, theirs = base;
  ours.groups.push_back("db");
  theirs.groups.push_back("mail");
  // Both sides give their first proxy id 1. The one in the file keeps it and the program's becomes
  // 2.
  ours.upsert_proxy({1, "ours", network::ProxyKind::Http, "p", 8080, "", std::nullopt});
  theirs.upsert_proxy({1, "theirs", network::ProxyKind::Http, "q", 3128, "", std::nullopt});
  ours.upsert_credential({1, "mine", "root", CredentialKind::Password, {}, {}, ""});
  auto m = Connections::merge(base, ours, theirs);
  // The groups of the base come first, then those added in the file, then the program's own.
  EXPECT_EQ(m.value.groups, (std::vector<std::string>{"web", "mail", "db"}));
  ASSERT_EQ(m.value.proxies.size(), 2u);
  EXPECT_EQ(m.value.proxies[0].name, "theirs");
  EXPECT_EQ(m.value.proxies[1].id, 2u);
  EXPECT_EQ(m.value.proxies[1].name, "ours");
  // Each renumbering is reported with its kind, old id and new id, so code that still holds the
  // old id can follow it.
  EXPECT_EQ(m.moved, (std::vector<three_way::Move>{{"proxy", 1, 2}}));
  ASSERT_EQ(m.value.credentials.size(), 1u);
}

// A data folder whose connections.toml holds connection 1 "a", as the program read it.
class OutsideFile : public ::testing::Test {
 protected:
  // The file is saved first and then read back through outside::load, so synced_ describes what is
  // really on disk, and ours_ starts as an exact copy of it.
  void SetUp() override {
    first_.upsert(conn(1, "a"));
    ASSERT_TRUE(first_.save(dir_.path()));
    auto loaded = outside::load(file(), catalogue_io::kCatalogueLimit, Connections{});
    ASSERT_TRUE(loaded);
    synced_ = std::move(*loaded);
    ours_ = synced_.base;
  }
  fs::path file() const { return dir_ / Connections::kFileName; }
  // Goes through push as the program's own saves do: it joins ours_ with what the file holds now,
  // writes the result, and on success brings ours_ and synced_ up to date.
  base::Result<outside::Pulled, Error> save() {
    return outside::push(synced_, ours_, file(), catalogue_io::kCatalogueLimit);
  }
  // Reads the file again on its own, without synced_, so the checks see what was really written.
  std::vector<std::string> on_disk() const { return names(*Connections::load(dir_.path())); }

  TempDir dir_{"tarnwick-outside"};
  Connections first_;
  // Remembers the contents both sides last agreed on. It has to be carried from one save to the
  // next, because each merge uses it as the base.
  outside::Synced<Connections> synced_;
  Connections ours_;
};

// The fault this guards: a connection added in an editor vanished at the program's next save,
// which also gave its id to the program's new connection.
TEST_F(OutsideFile, AConnectionAddedInAnEditorSurvivesTheNextSave) {
  write_file(file(),
             read_file(file()) +
                 "\n[[connection]]\nid = 2\nname = \"typed\"\nhost = \"t\"\nport = 22\n"
                 "user = \"u\"\nprotocol = \"ssh\"\nauth = \"password\"\ncolor = \"amber\"\n");
  // ours_ has not seen the typed entry yet, so next_id gives 2, the same id the editor used.
  ours_.upsert(conn(ours_.next_id(), "from the form"));
  auto pushed = save();
  ASSERT_TRUE(pushed);
  EXPECT_TRUE(pushed->changed);
  // The record the program knew as 2 is now 3. Anything that kept the old id has to translate it
  // through now_id, or it would point at the typed connection.
  EXPECT_EQ(pushed->now_id("connection", 2), 3u);
  EXPECT_EQ(on_disk(), (std::vector<std::string>{"1:a@h", "2:typed@t", "3:from the form@h"}));
  // push also updates ours_, so after the save the memory and the file agree, including the new
  // ids.
  EXPECT_EQ(*Connections::load(dir_.path()), ours_);

  // The next save finds the file as it left it: nothing to join, nothing moves.
  ours_.get(1)->host = "again";
  auto second = save();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->changed);
  EXPECT_EQ(on_disk()[0], "1:a@again");
}

TEST_F(OutsideFile, AFileThatDoesNotReadNowIsNotWrittenOver) {
  // The second header lacks a bracket, so the text is not valid TOML, as when a file is saved
  // halfway through an edit.
  const std::string half = "version = 2\n[[connection]\n";
  write_file(file(), half);
  ours_.upsert(conn(2, "b"));
  EXPECT_FALSE(save());
  EXPECT_EQ(read_file(file()), half);

  // Mended outside: the next save joins both again.
  ASSERT_TRUE(first_.save(dir_.path()));
  ASSERT_TRUE(save());
  EXPECT_EQ(on_disk().size(), 2u);
}

// A form whose save failed puts the catalogue back as it was before its change; what the file
// gained outside must still be brought in by the next save.
TEST_F(OutsideFile, AFailedWriteLeavesTheOutsideChangeToBeBroughtInAgain) {
  Connections outside = first_;
  outside.upsert(conn(2, "typed"));
  ASSERT_TRUE(outside.save(dir_.path()));

  // The write goes through this staging path, and a directory in its place makes it fail. The file
  // itself stays readable, so push gets as far as the write.
  const auto staging = durable::staging(file());
  ASSERT_TRUE(staging);
  fs::create_directory(*staging);
  const Connections before = ours_;
  ours_.upsert(conn(2, "form"));
  ASSERT_FALSE(save());
  // This puts back a catalogue that knows nothing of the typed entry. Had the failed push already
  // taken that entry into its base, the next merge would see it as deleted here and drop it from
  // the file.
  ours_ = before;
  fs::remove(*staging);

  ours_.upsert(conn(2, "form"));
  ASSERT_TRUE(save());
  // The typed entry keeps id 2 because it was in the file first, and the one from the form moves
  // to 3.
  EXPECT_EQ(on_disk(), (std::vector<std::string>{"1:a@h", "2:typed@h", "3:form@h"}));
}

// A file removed outside is written back whole, with nothing of the program's lost.
TEST_F(OutsideFile, AFileRemovedOutsideIsWrittenWhole) {
  // A missing file must not be read as every record having been deleted outside, or connection 1
  // would disappear from the merge.
  fs::remove(file());
  ours_.upsert(conn(2, "b"));
  ASSERT_TRUE(save());
  EXPECT_EQ(on_disk().size(), 2u);
}

Snippets library(std::vector<SnippetGroup> groups) {
  Snippets s;
  s.groups = std::move(groups);
  return s;
}

TEST(OutsideEditSnippets, GroupsAndSnippetsAreJoined) {
  const Snippets base = library({{1, "ops", {{1, "disk", "df -h", "", false}}}});
  {
    SCOPED_TRACE("a group added outside and a snippet added here under the same id");
    Snippets ours = base, theirs = base;
    // Snippet ids are unique across all groups, not just within one. The file uses 2 in its new
    // group, so the snippet added here in group 1 has to move from 2 to 3.
    theirs.groups.push_back({2, "outside", {{2, "up", "uptime", "", false}}});
    ours.put(1, {2, "mem", "free -h", "", false});
    auto m = Snippets::merge(base, ours, theirs);
    ASSERT_EQ(m.value.groups.size(), 2u);
    EXPECT_EQ(m.value.groups[0].snippets.size(), 2u);
    EXPECT_EQ(m.value.groups[0].snippets[1].id, 3u);
    EXPECT_EQ(m.value.groups[0].snippets[1].name, "mem");
    EXPECT_EQ(m.value.groups[1].name, "outside");
    EXPECT_TRUE(m.clashes.empty());
  }
  {
    SCOPED_TRACE("a group deleted here while a snippet was added to it outside");
    Snippets ours = base, theirs = base;
    // The group comes back because the file put something new into it, but disk stays deleted:
    // only the added snippet is left. The clash names the group, since that is what was deleted
    // here and changed outside.
    ours.remove_group(1);
    theirs.put(1, {5, "new", "ls", "", false});
    auto m = Snippets::merge(base, ours, theirs);
    ASSERT_EQ(m.value.groups.size(), 1u);
    ASSERT_EQ(m.value.groups[0].snippets.size(), 1u);
    EXPECT_EQ(m.value.groups[0].snippets[0].name, "new");
    EXPECT_EQ(m.clashes, (std::vector<std::string>{"ops"}));
  }
  {
    SCOPED_TRACE("one snippet moved here and edited outside");
    Snippets ours = base, theirs = base;
    ours.add_group("other");
    // Putting a snippet that already exists into another group moves it there, so its old group is
    // empty afterwards.
    ours.put(2, base.groups[0].snippets[0]);
    theirs.groups[0].snippets[0].command = "df -hT";
    auto m = Snippets::merge(base, ours, theirs);
    EXPECT_EQ(m.clashes, (std::vector<std::string>{"disk"}));
    ASSERT_EQ(m.value.groups.size(), 2u);
    EXPECT_TRUE(m.value.groups[0].snippets.empty());
    // The move made here wins as a whole, so the snippet keeps its old command, and the clash on
    // disk tells the user that the edit outside was not taken.
    EXPECT_EQ(m.value.groups[1].snippets.at(0).command, "df -h");
  }
}

TEST(OutsideEditSnippets, AGroupAddedInAnEditorSurvivesTheNextSave) {
  TempDir dir{"tarnwick-outside"};
  const fs::path path = Snippets::path(dir.path());
  // There is no file yet, so the library passed as the last argument becomes the starting
  // contents.
  auto synced = outside::load(path, Snippets::kMaxBytes,
                              library({{1, "ops", {{1, "disk", "df -h", "", false}}}}));
  ASSERT_TRUE(synced);
  Snippets ours = synced->base;
  // Saved once before the edit, so the text typed below is added to a file that already holds the
  // ops group.
  ASSERT_TRUE(outside::push(*synced, ours, path, Snippets::kMaxBytes));
  // In TOML a group.snippet table belongs to the last group before it, so the typed snippet lands
  // in the typed group.
  write_file(path, read_file(path) +
                       "\n[[group]]\nid = 2\nname = \"typed\"\n\n[[group.snippet]]\nid = 2\n"
                       "name = \"up\"\ncommand = \"uptime\"\n");
  // This group takes id 2, which the file now uses too, so the push moves it to 3 and leaves the
  // typed group where it was.
  ours.add_group("made here");
  auto pushed = outside::push(*synced, ours, path, Snippets::kMaxBytes);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->now_id("group", 2), 3u);
  // Loads the folder again from disk, so the order and the ids below are those that were written
  // and not those in memory.
  auto back = Snippets::load_or(dir.path(), [] { return Snippets::ExampleNames{}; });
  ASSERT_TRUE(back);
  ASSERT_EQ(back->groups.size(), 3u);
  EXPECT_EQ(back->groups[1].name, "typed");
  EXPECT_EQ(back->groups[1].snippets.at(0).command, "uptime");
  EXPECT_EQ(back->groups[2].name, "made here");
  EXPECT_EQ(back->groups[2].id, 3u);
}

}  // namespace
}  // namespace tarnwick::config
