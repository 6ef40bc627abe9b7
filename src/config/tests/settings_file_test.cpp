/*
 * Runs the settings file against a real temporary directory and checks both the bytes on disk and
 * the settings in memory. Most of the flow is the same: the fixture loads the file, a test edits
 * it from outside, reloads, then saves the difference between two Settings. Where the expected
 * bytes are built from default_file() by replacing a piece of it, the spacing of that default text
 * matters here too. The last test needs no disk and checks how the difference between two Settings
 * is described.
 */
#include "config/settings_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <sstream>

#include "testing/process.hpp"

namespace tarnwick::config::settings {
namespace {
namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// An outside edit: new content with a modification time surely different from the last one
// (file times are coarser than the time between two writes of a test).
void edit_by_hand(const fs::path& p, const std::string& text) {
  // The old time has to be read before write_file replaces it. One second is then added to it, so
  // even two edits within the same clock tick get different times; a file that did not exist gets
  // second 1000.
  struct stat st {};
  bool existed = ::stat(p.c_str(), &st) == 0;
  write_file(p, text);
  timespec times[2];
  // UTIME_OMIT leaves the access time alone, and the seconds beside it are ignored, so they need
  // no value.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = existed ? st.st_mtim.tv_sec + 1 : 1000;
  times[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// A missing piece fails the test and returns the text unchanged, so a reworded default file shows
// up here by the piece that was not found.
std::string replace_once(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The members are built in this order: dir needs tmp, and file needs dir. Nothing here creates
// data/nested, so load has to make both levels itself.
struct FileFixture {
  TempDir tmp;
  fs::path dir = tmp / "data" / "nested";
  SettingsFile file = SettingsFile::load(dir);

  void save(const std::function<void(Settings&)>& change) {
    Settings wanted = file.settings;
    change(wanted);
    auto r = file.save(file.settings, wanted);
    ASSERT_TRUE(r) << r.error().text();
  }
};

TEST(SettingsFileLoad, WritesThePrivateDefaultFileAtFirstStart) {
  FileFixture f;
  EXPECT_EQ(read_file(f.dir / "settings.toml"), default_file());
  // perms::all covers only the nine read, write and execute bits; the mask keeps set-id and sticky
  // bits out of the comparison.
  EXPECT_EQ(fs::status(f.dir).permissions() & fs::perms::all, fs::perms(0700));
  EXPECT_EQ(fs::status(f.dir / "settings.toml").permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_FALSE(f.file.error);
  EXPECT_EQ(f.file.settings, Settings{});
  EXPECT_TRUE(f.file.modified);
  EXPECT_FALSE(f.file.changed_on_disk());
}

TEST(SettingsFileSave, ChangesOnlyTheLinesOfChangedKeys) {
  FileFixture f;
  f.save([](Settings& s) { s.opacity = 100; });
  // The value grows by one digit and the gap shrinks by one space, so the trailing comment keeps
  // its column.
  EXPECT_EQ(read_file(f.file.path),
            replace_once(default_file(), "opacity = 80                    #",
                         "opacity = 100                   #"));
  EXPECT_EQ(f.file.settings.opacity, 100);
  EXPECT_FALSE(f.file.changed_on_disk()) << "our own write is not an outside change";

  // Saving equal settings rewrites the same bytes.
  std::string before = read_file(f.file.path);
  f.save([](Settings&) {});
  EXPECT_EQ(read_file(f.file.path), before);
}

TEST(SettingsFileSave, KeepsHandEditsTheCallerDidNotMake) {
  FileFixture f;
  Settings started_from = f.file.settings;  // the dialog opens with this copy
  edit_by_hand(f.file.path, replace_once(default_file(), "keepalive = 15 ", "keepalive = 60 "));
  Settings wanted = started_from;
  wanted.theme = Theme::Light;
  // No reload comes before this, so save must take in the text now on disk. The two arguments
  // differ in the theme alone; the keepalive of 15 they share is no request to undo the 60.
  ASSERT_TRUE(f.file.save(started_from, wanted));
  EXPECT_EQ(f.file.settings.ssh.keepalive, 60u) << "the hand edit survives";
  EXPECT_EQ(f.file.settings.theme, Theme::Light);
}

TEST(SettingsFileSave, RestoresDeletedKeysAndSectionsOnlyWhenChanged) {
  FileFixture f;
  std::string text = replace_once(default_file(), "scrollback = 10000", "");
  auto ssh = text.find("[ssh]");
  auto security = text.find("[security]");
  // The cut runs from one header to the next, so it relies on [security] standing after [ssh] in
  // the default file.
  text.erase(ssh, security - ssh);
  edit_by_hand(f.file.path, text);
  // A missing key reads as its default, so the settings are equal to those held before and reload
  // answers false although the text changed.
  ASSERT_TRUE(f.file.reload() == false);

  // The settings in memory still hold values for the deleted keys; an unrelated change must not
  // write them back.
  f.save([](Settings& s) { s.theme = Theme::System; });
  std::string after = read_file(f.file.path);
  EXPECT_EQ(after.find("scrollback"), std::string::npos);
  EXPECT_EQ(after.find("[ssh]"), std::string::npos);

  f.save([](Settings& s) {
    s.terminal.scrollback = 500;
    s.ssh.term = "vt100";
  });
  after = read_file(f.file.path);
  EXPECT_NE(
      after.find("remote_copy_local = \"ask\"       # 本地终端的记住的回答：ask | allow | deny\n"
                 "scrollback = 500\n"),
      std::string::npos)
      << "added at the end of its section";
  // The new section holds only the key that changed. The keepalive stays out of the file and still
  // reads as its default of 15.
  EXPECT_NE(after.find("\n[ssh]\nterm = \"vt100\"\n"), std::string::npos);
  EXPECT_EQ(f.file.settings.ssh.term, "vt100");
  EXPECT_EQ(f.file.settings.ssh.keepalive, 15u);
}

TEST(SettingsFileSave, KeyBindingsAndLegacyRail) {
  FileFixture f;
  edit_by_hand(f.file.path, "[appearance.rail]\norder = [\"files\"]\n");
  ASSERT_TRUE(f.file.reload());
  // The id contains a dot, so it must be written in quotes; bare, TOML would read it as a table
  // named tab with a key close.
  f.save([](Settings& s) { s.keys["tab.close"] = *KeyCombo::parse("ctrl+shift+w"); });
  EXPECT_EQ(read_file(f.file.path),
            "[appearance.rail]\norder = [\"files\"]\n\n[keys]\n\"tab.close\" = \"ctrl+shift+w\"\n");

  // Changing one side replaces the legacy order with both lists. The right list came from that
  // order until now, and a file with left alone would lose it, because given sides win over order.
  // Clearing the bindings removes their lines but keeps the [keys] header.
  f.save([](Settings& s) {
    s.keys.clear();
    s.rail.left = {"terminal"};
  });
  EXPECT_EQ(read_file(f.file.path),
            "[appearance.rail]\nleft = [\"terminal\"]\nright = [\"files\", \"terminal\", "
            "\"tunnels\", \"snippets\", \"separator\", \"web\", \"ai\", \"info\"]\n\n[keys]\n");
}

TEST(SettingsFileSave, BlockedKeyIsSkippedWithoutDamage) {
  FileFixture f;
  // With a number in the place of the table there is no room for a binding. The save still
  // succeeds, leaves that line as it is and writes the ssh key.
  edit_by_hand(f.file.path, "keys = 5\n");
  ASSERT_FALSE(f.file.reload());
  f.save([](Settings& s) {
    s.keys["x"] = *KeyCombo::parse("f5");
    s.ssh.keepalive = 1;
  });
  EXPECT_EQ(read_file(f.file.path), "keys = 5\n\n[ssh]\nkeepalive = 1\n");
}

TEST(SettingsFileSave, AnswersTheKeysThatFoundNoRoom) {
  FileFixture f;
  edit_by_hand(f.file.path, "keys = 5\nappearance = 1\n");
  ASSERT_FALSE(f.file.reload());
  Settings wanted = f.file.settings;
  wanted.keys["tab.close"] = *KeyCombo::parse("ctrl+shift+w");
  wanted.opacity = 40;
  wanted.ssh.term = "vt220";
  auto r = f.file.save(f.file.settings, wanted);
  ASSERT_TRUE(r) << r.error().text();
  // Success carries the full names of the keys that could not be written, here because appearance
  // and keys are both plain numbers.
  EXPECT_EQ(*r, (std::vector<std::string>{"appearance.window.opacity", "keys.tab.close"}));
  EXPECT_EQ(f.file.settings.ssh.term, "vt220") << "the rest is written";

  // The refused values are not the file's: saving them again is refused again, and a save that
  // changes nothing refuses nothing.
  wanted.ssh.term = "vt100";
  auto again = f.file.save(f.file.settings, wanted);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 2u);
  Settings same = f.file.settings;
  auto none = f.file.save(same, same);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(SettingsFileErrors, SyntaxErrorBlocksSavesUntilRepaired) {
  FileFixture f;
  // The string on the second line is never closed, hence the error line of 2 below.
  const std::string broken = "[general]\nlanguage = \"en\n";
  edit_by_hand(f.file.path, broken);
  ASSERT_TRUE(f.file.changed_on_disk());
  EXPECT_FALSE(f.file.reload());
  ASSERT_TRUE(f.file.error);
  EXPECT_EQ(f.file.error->line, 2u);
  Settings wanted = f.file.settings;
  wanted.theme = Theme::Light;
  auto r = f.file.save(f.file.settings, wanted);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, Error::Kind::Syntax);
  EXPECT_EQ(r.error().text(), "settings.toml has a syntax error");
  // Refusing the save keeps the user's half-finished edit byte for byte.
  EXPECT_EQ(read_file(f.file.path), broken);

  edit_by_hand(f.file.path, "[general]\nlanguage = \"en\"\n");
  ASSERT_TRUE(f.file.changed_on_disk());
  EXPECT_TRUE(f.file.reload());
  EXPECT_FALSE(f.file.error);
  EXPECT_EQ(f.file.settings.language, "en");
}

// What was said of the text before goes with it: a value mended in the same edit that brought a
// syntax error is no longer listed beside that error, nor after the file cannot be read at all.
TEST(SettingsFileErrors, AMendedValueIsNoLongerListed) {
  FileFixture f;
  edit_by_hand(f.file.path, "[appearance]\ntext_boost = 200\n");
  f.file.reload();
  ASSERT_EQ(f.file.diagnostics.size(), 1u);
  EXPECT_EQ(f.file.diagnostics[0].key, "appearance.text_boost");

  // The number is now within its range, but the theme has no value, which is a syntax error for
  // the whole text.
  edit_by_hand(f.file.path, "[appearance]\ntext_boost = 20\ntheme = \n");
  EXPECT_FALSE(f.file.reload());
  ASSERT_TRUE(f.file.error);
  EXPECT_TRUE(f.file.diagnostics.empty());

  edit_by_hand(f.file.path, "[appearance]\ntext_boost = 200\n");
  f.file.reload();
  ASSERT_EQ(f.file.diagnostics.size(), 1u);
  // These first bytes are not valid UTF-8, so this goes beyond a misplaced sign in readable text.
  edit_by_hand(f.file.path, "\xff\xfe not text");
  EXPECT_FALSE(f.file.reload());
  EXPECT_TRUE(f.file.diagnostics.empty());
}

TEST(SettingsFileErrors, WriteFailureLeavesEverythingAsItWas) {
  FileFixture f;
  // A directory in the place of the staging file stops the write even for root, whom permission
  // bits would not hold back.
  fs::create_directories(f.dir / ".settings.toml.tmp");  // the staging file cannot be created
  Settings wanted = f.file.settings;
  wanted.theme = Theme::Light;
  auto r = f.file.save(f.file.settings, wanted);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, Error::Kind::Io);
  EXPECT_EQ(read_file(f.file.path), default_file());
  EXPECT_EQ(f.file.settings.theme, Theme::Dark);
}

TEST(SettingsFileErrors, DeletedAndCommentOnlyEdits) {
  FileFixture f;
  f.save([](Settings& s) { s.theme = Theme::Light; });
  fs::remove(f.file.path);
  ASSERT_TRUE(f.file.changed_on_disk());
  // The saved light theme gives way to the default, so this counts as a change. From here on the
  // absent file is the known state, and the next check finds nothing new.
  EXPECT_TRUE(f.file.reload()) << "back to the defaults";
  EXPECT_FALSE(f.file.changed_on_disk());
  // With no file on disk the save starts from the full default text with its comments, not from an
  // empty one.
  f.save([](Settings& s) { s.sysinfo_interval = 5; });
  EXPECT_EQ(read_file(f.file.path), replace_once(default_file(), "interval = 2 ", "interval = 5 "));

  // The new time makes the file look changed, but the settings read from it are equal, so reload
  // answers false.
  edit_by_hand(f.file.path, "# just a comment\n" + read_file(f.file.path));
  ASSERT_TRUE(f.file.changed_on_disk());
  EXPECT_FALSE(f.file.reload());
}

TEST(SettingsChanges, DescribesWhatDiffers) {
  Settings a;
  Settings b;
  EXPECT_TRUE(changes(a, b).empty());
  EXPECT_EQ(change_log_line("settings saved", changes(a, b)), "settings saved: no changes");
  b.theme = Theme::Light;
  b.terminal.scrollback = 20000;
  // For this key the line says only that it changed; the path must not appear in the text meant
  // for the log.
  b.background.image = PathValue("/home/u/secret.png");
  b.keys["tab.close"] = *KeyCombo::parse("ctrl+shift+w");
  a.keys["old"] = *KeyCombo::parse("f1");
  EXPECT_EQ(changes(a, b), (std::vector<std::string>{
                               "appearance.theme = \"light\"",
                               "appearance.background.image changed",
                               "terminal.scrollback = 20000",
                               "keys.tab.close = \"ctrl+shift+w\"",
                               "keys.old removed",
                           }));
  Settings c = a;
  // A difference this small is not reported: to one decimal both sizes are 12.2.
  c.terminal.font.size = 12.21f;
  Settings d = a;
  d.terminal.font.size = 12.24f;
  EXPECT_TRUE(changes(c, d).empty());
  EXPECT_EQ(change_log_line("x", {"a", "b"}), "x: a, b");
}

}  // namespace
}  // namespace tarnwick::config::settings
