// The interface mode changed outside the program, and what the icon menu tells of the active tab.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/log.hpp"
#include "flows_fixture.hpp"
#include "terminal/ui/menu.hpp"
#include "testing/kept_log.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using config::settings::UiMode;

// Log lines written while it lives, through the process's one keeper of lines, which every
// test that reads the log shares whatever ran before it.
class LogLines {
 public:
  LogLines() : level_(log::level()) {
    bool mine = false;
    auto& kept = t::kept_log(&mine);
    EXPECT_TRUE(mine) << "another logger took the process first";
    kept.keep_from(log::Level::Info);
    kept.clear();
    log::set_level(log::Level::Info);
  }
  ~LogLines() { log::set_level(level_); }
  int count(std::string_view text) {
    int n = 0;
    for (const auto& m : t::kept_log().messages())
      for (auto at = m.find(text); at != std::string::npos; at = m.find(text, at + 1)) ++n;
    return n;
  }

 private:
  log::Level level_;
};

TEST(FlowsMode, AModeEditedInTheFileSwitchesEveryWindowWithOneLine) {
  FlowsShell f;
  const auto a = f.open(f.workspace({live_terminal()}, "a"));
  const auto b = f.open(f.workspace({live_terminal()}, "b"));
  f.shell->attach_workspace(b, f.workspace({live_terminal()}, "b2"));
  LogLines lines;

  const auto path = f.dir.path() / "settings.toml";
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  std::string s = text.str();
  const auto at = s.find("mode = \"workbench\"");
  ASSERT_NE(at, std::string::npos);
  s.replace(at, 18, "mode = \"mini\"");
  std::filesystem::remove(path);  // a new file: its time differs from the one read
  std::ofstream(path) << s;
  f.flows->check_settings_file(*f.shell);
  f.settle();

  EXPECT_EQ(f.shell->settings().mode, UiMode::Mini);
  EXPECT_TRUE(f.win(a).mini());
  EXPECT_TRUE(f.win(b).mini());
  EXPECT_EQ(f.win(b).workspaces.size(), 1u);  // its second workspace went to a window of its own
  EXPECT_EQ(f.shell->windows().size(), 3u);
  EXPECT_EQ(lines.count("mode: mini"), 1);
  EXPECT_EQ(lines.count("settings.toml changed on disk"), 1);

  // Applying again with nothing to switch writes no mode line.
  f.flows->apply_settings(*f.shell, a);
  f.settle();
  EXPECT_EQ(lines.count("mode: "), 1);
}

TEST(FlowsMode, TheIconMenuSummarisesTheActiveTab) {
  FlowsShell f;
  model::Machine m;
  m.id = 3;
  m.name = "Build server";
  m.short_name = "build";
  m.user = "ci";
  m.host = "build.example";
  m.port = 22;
  m.via = "jump";
  auto term = live_terminal();
  term->local = false;
  auto view = workspace::WorkspaceView::with_tab(m, model::TabKind::Terminal, term,
                                                 f.shell->environment(), f.shell->tab_factory());
  const auto win = f.open(std::move(view));

  auto entries = f.shell->icon_menu_entries(win);
  ASSERT_FALSE(entries.empty());
  const auto* info = std::get_if<ui::MenuInfo>(&entries[0].kind);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->caption, "build");
  const std::string detail = info->detail.value_or("");
  EXPECT_EQ(detail.rfind("ci@build.example:22 \u00b7 ", 0), 0u) << detail;
  const std::string via = " \u00b7 jump";
  ASSERT_GT(detail.size(), std::string("ci@build.example:22 \u00b7 ").size() + via.size());
  EXPECT_EQ(detail.substr(detail.size() - via.size()), via) << detail;
  EXPECT_TRUE(std::holds_alternative<ui::MenuSeparator>(entries[1].kind));

  // With the connection centre shown there is no active tab to tell of.
  f.flows->activate_workspace(*f.shell, win, std::nullopt);
  entries = f.shell->icon_menu_entries(win);
  ASSERT_FALSE(entries.empty());
  EXPECT_FALSE(std::holds_alternative<ui::MenuInfo>(entries[0].kind));
}

}  // namespace
}  // namespace tarnwick::app::testing
