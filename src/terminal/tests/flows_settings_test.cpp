#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "flows_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The way other programs save: a whole new file renamed over the old one.
void replace(const std::filesystem::path& p, const std::string& text) {
  auto tmp = p;
  tmp += ".new";
  std::ofstream(tmp) << text;
  std::filesystem::rename(tmp, p);
}

std::string with_line(std::string text, const std::string& key, const std::string& value) {
  auto at = text.find("\n" + key + " ");
  EXPECT_NE(at, std::string::npos) << key;
  auto end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, key + " = " + value);
}

TEST(FlowsSettings, OneSettingIsSavedWithTheFileKeptAndApplied) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}));
  const auto path = f.dir.path() / "settings.toml";
  const std::string before = read(path);
  ASSERT_NE(before.find('#'), std::string::npos);  // the default file has comments

  f.flows->toggle_rail(*f.shell, win, true);
  EXPECT_FALSE(f.shell->settings().rail.show_left);
  const std::string after = read(path);
  EXPECT_NE(after.find("show_left = false"), std::string::npos);
  // Only that line changed: comments and the other keys stay as they were.
  std::size_t changed = 0;
  std::istringstream a(before), b(after);
  for (std::string x, y; std::getline(a, x) && std::getline(b, y);) changed += x != y;
  EXPECT_EQ(changed, 1u);

  // A workspace's own settings change goes the same road.
  auto change = std::make_shared<const std::function<void(config::Settings&)>>(
      [](config::Settings& s) { s.terminal.confirm_close_tab = false; });
  f.flows->on_workspace_event(*f.shell, *f.win(win).active_view(),
                              workspace::WorkspaceEvent::SaveSettings{change}, win);
  EXPECT_FALSE(config::SettingsFile::load(f.dir.path()).settings.terminal.confirm_close_tab);
}

TEST(FlowsSettings, AFailedWriteKeepsTheChangeForTheRun) {
  FlowsShell f;
  f.open(f.workspace({live_terminal()}));
  const auto path = f.dir.path() / "settings.toml";
  replace(path, read(path) + "\n[broken\n");
  f.flows->update_setting(*f.shell, [](config::Settings& s) { s.confirm_close_workspace = false; });
  EXPECT_FALSE(f.shell->settings().confirm_close_workspace);
  EXPECT_NE(read(path).find("[broken"), std::string::npos);  // the user's file is not overwritten
}

TEST(FlowsSettings, OutsideEditsArriveWithinASecondAndBrokenOnesAreIgnored) {
  FlowsShell f;
  f.open(f.workspace({live_terminal()}));
  const auto path = f.dir.path() / "settings.toml";
  auto& s = f.shell->settings_file();
  ASSERT_TRUE(s.settings.terminal.confirm_close_tab);

  // A file that does not read leaves the settings as they were.
  replace(path, with_line(read(path), "confirm_close_tab", "fals"));
  const auto broken_seen = [&] { return s.error.has_value() || !s.diagnostics.empty(); };
  EXPECT_TRUE(QTest::qWaitFor(broken_seen, 3000));
  EXPECT_TRUE(s.settings.terminal.confirm_close_tab);

  replace(path, with_line(read(path), "confirm_close_tab", "false"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !f.shell->settings().terminal.confirm_close_tab; }, 3000));

  // A binding added by an editor that writes the file in place.
  std::string text = read(path);
  text.replace(text.find("[keys]\n"), 7, "[keys]\n\"workspace.close\" = \"ctrl+alt+w\"\n");
  std::ofstream(path, std::ios::trunc) << text;
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return f.shell->settings().keys.contains("workspace.close"); }, 3000));
}

}  // namespace
}  // namespace tarnwick::app::testing
