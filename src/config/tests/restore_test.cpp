/*
 * Checks that the saved window layout survives being written as JSON and read back, and that bad
 * input yields an error instead of a partial record. A hand-built example serves most tests: it is
 * compared with a stored text, damaged at random, counted and saved to disk. The format tests work
 * on strings alone, while the file tests go through save, load and remove in a temporary folder.
 * Reading an accepted text, writing it and reading it again must give an equal record.
 */
#include "config/restore.hpp"

#include <gtest/gtest.h>

#include <random>

#include "testing/full_disk.hpp"
#include "testing/process.hpp"

namespace tarnwick::config {
namespace {
namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

SavedTab terminal_tab(std::string title, std::optional<uint64_t> machine,
                      SavedContent::Terminal t) {
  return SavedTab{std::move(title), machine, SavedContent{std::move(t)}};
}

// Matches restore_example.json, so a change here needs the same change in that file. It holds
// three tabs: "bash" in the left pane, "db-prod" and "Files" in the right one. The tabs' machine
// numbers 0 and 1 line up with the local and the saved entry of the workspace.
Saved example() {
  SavedNode left{SavedNode::Pane{{terminal_tab("bash", 0, {"bash", {}, "/home/ann"})}, 0}};
  SavedNode right{SavedNode::Pane{
      {terminal_tab("db-prod", 1, {std::nullopt, {TabStartup::Kind::Own, "top"}, std::nullopt}),
       SavedTab{"Files", 1, SavedContent{SavedContent::Files{"/var/log"}}}},
      1}};
  SavedWorkspace ws{
      "Main",
      {SavedMachine{SavedMachine::Local{}}, SavedMachine{SavedMachine::Saved{7, "db-prod"}}},
      {SavedPage{"1", SavedNode{SavedNode::Split{SavedAxis::Row, {0.6f, 0.4f}, {left, right}}}}},
      0,
      1};
  return Saved{1, {SavedWindow{Bounds{120, 80, 1400, 900}, false, {ws}, 0}}};
}

TEST(RestoreFormat, WorkedExampleIsWrittenAndReadBack) {
  const std::string golden = read_file(fs::path(TARNWICK_TEST_DATA) / "restore_example.json");
  // Compares the exact text, so key order and spacing are part of the format. Reading the stored
  // text separately keeps a matching mistake in writer and reader from passing unnoticed.
  EXPECT_EQ(example().to_json(), golden);
  auto back = Saved::from_json(golden);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, example());
}

TEST(RestoreFormat, EveryVariantRoundTrips) {
  Saved s;
  SavedWorkspace ws;
  // The quote, backslash, line break and non-ASCII letters all need correct escaping or copying to
  // come back unchanged.
  ws.name = "all \"kinds\" \\ ünï\n";
  ws.machines = {SavedMachine{SavedMachine::Direct{"ann@host:2222"}}};
  std::vector<SavedTab> tabs{
      terminal_tab("t1", std::nullopt, {std::nullopt, {TabStartup::Kind::Off, ""}, std::nullopt}),
      terminal_tab("t2", 0, {"zsh", {TabStartup::Kind::Default, ""}, "/"}),
      SavedTab{"f", 0, SavedContent{SavedContent::Files{}}},
      SavedTab{"tu", 0, SavedContent{SavedContent::Tunnels{}}},
      SavedTab{"sy", 0, SavedContent{SavedContent::Sysinfo{}}},
      SavedTab{"sn", std::nullopt, SavedContent{SavedContent::Snippets{}}},
      SavedTab{"w", std::nullopt, SavedContent{SavedContent::Web{"https://x"}}},
      SavedTab{"e", std::nullopt, SavedContent{SavedContent::Extension{"ext.id"}}},
  };
  SavedNode inner{
      SavedNode::Split{SavedAxis::Column,
                       {0.25f, 0.75f},
                       {SavedNode{SavedNode::Pane{tabs, 3}}, SavedNode{SavedNode::Pane{}}}}};
  ws.pages = {SavedPage{"p", inner}, SavedPage{"empty", SavedNode{SavedNode::Pane{}}}};
  s.windows = {SavedWindow{std::nullopt, true, {ws}, std::nullopt}, SavedWindow{}};
  auto back = Saved::from_json(s.to_json());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, s);
  // A window without an active workspace writes null, and a default window writes an empty list.
  // Neither key is left out.
  EXPECT_NE(s.to_json().find("\"active\": null"), std::string::npos);
  EXPECT_NE(s.to_json().find("\"workspaces\": []"), std::string::npos);
}

// The version may come last, unknown keys are skipped with whatever is nested in them, and null
// stands for an absent optional value. Keys that are left out take defaults: not maximized, no
// machines, first page and first tab active.
TEST(RestoreFormat, LenientWhereAllowed) {
  const char* text = R"({ "windows": [ { "workspaces": [ { "name": "w", "pages": [ { "name": "p",
      "root": { "pane": { "tabs": [ { "title": "t", "kind": "terminal", "startup": "default",
      "profile": null, "zzz": [1, {"deep": true}] , "machine": null } ] } } } ], "extra": 1 } ],
      "bounds": { "x": 1, "y": 2, "w": 3, "h": 4.5 }, "active": null } ], "version": 1 }
)";
  auto r = Saved::from_json(text);
  ASSERT_TRUE(r) << r.error();
  const SavedWindow& w = r->windows[0];
  EXPECT_FALSE(w.maximized);
  EXPECT_FALSE(w.active);
  EXPECT_EQ(w.bounds, (Bounds{1, 2, 3, 4.5f}));
  const SavedWorkspace& ws = w.workspaces[0];
  EXPECT_TRUE(ws.machines.empty());
  EXPECT_EQ(ws.active_page, 0u);
  const auto& pane = std::get<SavedNode::Pane>(ws.pages[0].root.kind);
  EXPECT_EQ(pane.active, 0u);
  EXPECT_EQ(pane.tabs[0], terminal_tab("t", std::nullopt, {}));
  // A default startup equals no startup at all, so it is dropped on writing, as are the unknown
  // keys.
  EXPECT_EQ(r->to_json().find("startup"), std::string::npos);
  EXPECT_EQ(r->to_json().find("zzz"), std::string::npos);
}

TEST(RestoreFormat, RefusedTextsNameTheProblemAndPlace) {
  // Wraps one tab in the smallest document that is otherwise valid, so the error can only come
  // from the tab.
  auto tab = [](const std::string& body) {
    return R"({"version": 1, "windows": [{"workspaces": [{"name": "w", "pages": [{"name": "p", "root":
{"pane": {"tabs": [)" +
           body + "]}}}]}]}]}";
  };
  struct Case {
    std::string text;
    std::string needle;  // part of the message
  };
  // Kinds are compared with case, so "Terminal" is unknown. In the text that ends in a stray
  // brace, column 28 is that brace, counting from 1. Depth is checked before meaning: 128 nested
  // lists fail for being too deep.
  const Case cases[] = {
      {tab(R"({"title": "t"})"), "missing key `kind`"},
      {tab(R"({"title": "t", "kind": "Terminal"})"), "unknown tab kind `Terminal`"},
      {tab(R"({"title": "t", "kind": "extension"})"), "missing key `id`"},
      {tab(R"({"title": null, "kind": "tunnels"})"), "expected a text for title"},
      {tab(R"({"title": "t", "kind": "terminal", "startup": "own"})"), "without its command"},
      {tab(R"({"title": "t", "kind": "terminal", "startup": "later"})"), "default, own, off"},
      {tab(R"({"title": "t", "title": "u", "kind": "web"})"), "`title` given twice"},
      {tab(R"({"title": "t", "kind": "web", "machine": -1})"), "whole number"},
      {R"({"version": 1, "windows": [{"maximized": null, "workspaces": []}]})", "true or false"},
      {R"({"version": 1, "windows": [{"workspaces": [{"name": "w", "machines": [{"kind": "saved", "id": 7}], "pages": []}]}]})",
       "missing key `name`"},
      {R"({"version": 1})", "missing key `windows`"},
      {R"({"version": 1, "windows": []} {})", "text after the document"},
      {R"({"version": 1, "windows": [}")", "line 1 column 28"},
      {std::string(128, '[') + std::string(128, ']'), "deeper than 127"},
  };
  for (const auto& c : cases) {
    auto r = Saved::from_json(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().find(c.needle), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(" at line "), std::string::npos) << r.error();
  }
  // At 126 levels the depth limit is not reached, so the complaint must be about the type: a list
  // stands where the record should be.
  EXPECT_TRUE(Saved::from_json(std::string(126, '[') + std::string(126, ']'))
                  .error()
                  .find("found a list") != std::string::npos);
}

// A damaged record is refused with a message; it never crashes the start.
TEST(RestoreFormat, MutatedRecordIsARecordOrAnError) {
  const std::string base = example().to_json();
  const std::string alphabet = "{}[]\":,\\ \n0123456789.-eEtrufalsn\xff";
  // The fixed seed repeats the same damage on every run, so a failing text can be reproduced.
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text = base;
    // Makes one to three edits, each either replacing a byte or erasing one to six. At most 18
    // bytes disappear, far fewer than the base holds, so the text never becomes empty and the
    // remainder by its size stays valid.
    for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) {
      size_t at = rng() % text.size();
      if (rng() % 2)
        text[at] = alphabet[rng() % alphabet.size()];
      else
        text.erase(at, 1 + rng() % 6);
    }
    auto r = Saved::from_json(text);
    // Damage may still leave a valid record, for instance a changed digit. Such a record must then
    // write and read back to an equal one.
    if (r) {
      auto again = Saved::from_json(r->to_json());
      ASSERT_TRUE(again) << text;
      EXPECT_EQ(*again, *r);
    } else {
      EXPECT_NE(r.error().find(" at line "), std::string::npos) << r.error();
    }
  }
}

TEST(RestoreCounts, TabsAndWindows) {
  EXPECT_TRUE(Saved{}.is_empty());
  Saved s = example();
  EXPECT_EQ(s.tab_count(), 3u);
  SavedWorkspace empty{"e", {}, {SavedPage{"p", SavedNode{SavedNode::Pane{}}}}, 0, 0};
  s.windows.push_back(SavedWindow{std::nullopt, false, {empty}, std::nullopt});
  // The added window has a page but no tabs, so it does not count. A record is empty when it has
  // no tabs, even if it has windows.
  EXPECT_EQ(s.windows_with_tabs(), 1u);
  EXPECT_FALSE(s.is_empty());
  // Collects from left to right through the split and in tab order within a pane, so "Files" comes
  // last.
  auto tabs = s.windows[0].workspaces[0].pages[0].root.collect();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0]->title, "bash");
  EXPECT_EQ(tabs[2]->title, "Files");
  Saved only_empty;
  only_empty.windows = {SavedWindow{std::nullopt, false, {empty}, 0}};
  EXPECT_TRUE(only_empty.is_empty());
  EXPECT_EQ(only_empty.windows_with_tabs(), 0u);
}

// A save cut short (a full disk, here the file-size limit) keeps the record before it whole and
// leaves no staging file behind.
TEST(RestoreFile, ASaveCutShortKeepsTheOldRecord) {
  TempDir tmp;
  const fs::path dir = tmp / "data";
  ASSERT_TRUE(Saved{}.save(dir));
  const std::string before = read_file(dir / "restore.json");
  // The limit is ten bytes above the size of the empty record, so the larger example runs out of
  // room partway.
  EXPECT_TRUE(testing::fails_past(before.size() + 10, [&] { return bool(example().save(dir)); }));
  EXPECT_EQ(read_file(dir / "restore.json"), before);
  EXPECT_FALSE(fs::exists(dir / ".restore.json.tmp"));
}

TEST(RestoreFile, LoadSaveRemove) {
  TempDir tmp;
  fs::path dir = tmp / "gone" / "data";
  // The outer result reports failure and the inner one tells whether a record exists, so a missing
  // file is a success without a record.
  auto none = Saved::load(dir);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  ASSERT_TRUE(example().save(dir)) << "recreates the folder";
  EXPECT_FALSE(fs::exists(dir / ".restore.json.tmp"));
  // The record can hold commands and paths, so only the owner may read or write it.
  EXPECT_EQ(fs::status(dir / "restore.json").permissions() & fs::perms::all, fs::perms(0600));
  auto back = Saved::load(dir);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(**back, example());

  // Both a newer and an older version are refused, with a message that names the version found.
  for (const char* version : {"2", "0"}) {
    write_file(dir / "restore.json",
               std::string(R"({"version": )") + version + R"(, "windows": []})");
    auto r = Saved::load(dir);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), std::string("version ") + version + " (expected 1)");
  }
  // A rename that cannot happen leaves the old record alone.
  write_file(dir / "restore.json", "old");
  fs::remove(dir / "restore.json");
  // A file cannot be renamed over a folder, so the save must report failure.
  fs::create_directories(dir / "restore.json" / "blocker");
  EXPECT_FALSE(example().save(dir));
  fs::remove_all(dir / "restore.json");

  ASSERT_TRUE(example().save(dir));
  ASSERT_TRUE(Saved::remove(dir));
  // Removing again succeeds, since having no record is the state asked for.
  ASSERT_TRUE(Saved::remove(dir));
  EXPECT_FALSE(fs::exists(dir / "restore.json"));
  // A file that exists but is not valid UTF-8 is an error, unlike a missing one.
  write_file(dir / "restore.json", "\xff");
  EXPECT_FALSE(Saved::load(dir));
}

}  // namespace
}  // namespace tarnwick::config
