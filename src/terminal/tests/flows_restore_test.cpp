/*
 * Checks that the window layout saved by one run comes back in the next, including the start
 * question and damaged records. The shell tests write `restore.json`, stop the fixture, start it
 * again over the same folder and call `open_at_start`, which rebuilds the windows at once or asks
 * first, depending on the setting. The last two tests call the `restore` functions directly with
 * made-up displays and saved windows, so they need no shell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "flows_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

using config::settings::Restore;
using config::settings::UiMode;

const windows::WindowOptions kFirst =
    windows::window_options({50, 50, 1100, 700}, std::nullopt, "first", {});

// Flattens the windows in order, then their workspaces, so the layout below reads {3, 1, 2}: two
// workspaces in the first window, one in the second.
std::vector<std::size_t> tab_counts(const Shell& shell) {
  std::vector<std::size_t> out;
  for (const auto& w : shell.windows()) {
    for (const auto& o : w.workspaces) out.push_back(o.view->model().tabs.size());
  }
  return out;
}

// A run that leaves two windows: one of two workspaces (3 and 1 tabs, the second active), one
// of a single workspace with 2 tabs.
void leave_layout(FlowsShell& f) {
  // A fatal assertion ends just this helper; the calling test goes on.
  ASSERT_TRUE(open_at_start(*f.shell, kFirst, false, {}, false));
  const auto first = f.shell->windows().front().id;
  f.flows->add_workspace(*f.shell, first,
                         f.workspace({live_terminal(), live_terminal(), live_terminal()}, "build"));
  f.flows->add_workspace(*f.shell, first, f.workspace({live_terminal()}, "logs"));
  f.open(f.workspace({live_terminal(), live_terminal()}, "db"));
  f.flows->save_layout(*f.shell);
}

void set_restore(FlowsShell& f, Restore r) {
  f.flows->update_setting(*f.shell, [r](config::Settings& s) { s.restore = r; });
}

TEST(FlowsRestore, ALayoutSavedByOneShellIsRebuiltByTheNext) {
  FlowsShell f;
  leave_layout(f);
  ASSERT_TRUE(std::filesystem::exists(f.dir.path() / "restore.json"));
  // Set before `stop`, so that the next start finds it and rebuilds the layout without a question.
  set_restore(f, Restore::Always);
  f.stop();

  f.start();
  auto first = open_at_start(*f.shell, kFirst, false, {}, false);
  ASSERT_TRUE(first);
  f.settle();
  ASSERT_EQ(f.shell->windows().size(), 2u);
  EXPECT_EQ(tab_counts(*f.shell), (std::vector<std::size_t>{3, 1, 2}));
  const auto& w = f.shell->windows().front();
  EXPECT_EQ(w.active_view()->model().title, "logs");
  // The first save of a run always writes; the next one, with nothing changed, does not.
  f.flows->save_layout(*f.shell);
  const auto stamp = std::filesystem::last_write_time(f.dir.path() / "restore.json");
  f.flows->save_layout(*f.shell);
  EXPECT_EQ(std::filesystem::last_write_time(f.dir.path() / "restore.json"), stamp);
}

TEST(FlowsRestore, TheQuestionDecidesAndCanBeRemembered) {
  struct Case {
    const char* name;
    dialogs::ConfirmEvent answer;
    std::size_t windows;
    bool file_kept;
    Restore setting;
  } cases[] = {
      {"accept fills the asking window", dialogs::confirm::Accept{false}, 2, true, Restore::Ask},
      {"accept and remember", dialogs::confirm::Accept{true}, 2, true, Restore::Always},
      {"decline and remember", dialogs::confirm::Decline{true}, 1, false, Restore::Never},
      {"escape declines, nothing remembered", dialogs::confirm::Cancel{}, 1, false, Restore::Ask},
  };
  for (const auto& c : cases) {
    // An answer can change both the record and the setting, so each case gets a new fixture with
    // its own saved layout.
    FlowsShell f;
    leave_layout(f);
    f.stop();
    f.start();
    auto first = open_at_start(*f.shell, kFirst, false, {}, false);
    ASSERT_TRUE(first) << c.name;
    const auto win = first->id();
    ASSERT_TRUE(f.question(win)) << c.name;
    EXPECT_EQ(f.question(win)->title(), "Restore your last workspaces?");
    // Until the answer, the last record is not overwritten.
    const auto record = config::Saved::load(f.dir.path());
    f.flows->save_layout(*f.shell);
    EXPECT_EQ(config::Saved::load(f.dir.path()).value(), record.value()) << c.name;
    ASSERT_TRUE(f.answer(win, c.answer)) << c.name;
    EXPECT_EQ(std::filesystem::exists(f.dir.path() / "restore.json"), c.file_kept) << c.name;
    // Accepting fills the asking window with the first saved window and opens one more, hence two
    // windows and not three.
    EXPECT_EQ(f.shell->windows().size(), c.windows) << c.name;
    EXPECT_EQ(f.shell->settings().restore, c.setting) << c.name;
    if (c.windows == 2) {
      EXPECT_EQ(tab_counts(*f.shell), (std::vector<std::size_t>{3, 1, 2})) << c.name;
    }
  }
}

TEST(FlowsRestore, DemoRunsAndUnreadableRecordsAtStart) {
  FlowsShell f;
  const auto path = f.dir.path() / "restore.json";
  // The temporary stream closes at the end of this statement, so the ten characters are on disk
  // before `open_at_start` runs.
  std::ofstream(path) << "{ not json";
  ASSERT_TRUE(open_at_start(*f.shell, kFirst, true, {}, false));
  f.flows->save_layout(*f.shell);
  EXPECT_EQ(std::filesystem::file_size(path), 10u);  // a demonstration run leaves it alone
  f.stop();

  f.start();
  ASSERT_TRUE(open_at_start(*f.shell, kFirst, false, {}, false));
  // An unreadable record leaves nothing to offer, so no question appears and a later save may
  // replace it.
  EXPECT_FALSE(f.question(f.shell->windows().front().id));
  f.flows->add_workspace(*f.shell, f.shell->windows().front().id, f.workspace({live_terminal()}));
  f.flows->save_layout(*f.shell);
  EXPECT_TRUE(bool(config::Saved::load(f.dir.path())));  // replaced by a good record
}

TEST(FlowsRestore, SavedPlacesAreKeptOnlyWhereADisplayShowsThem) {
  const std::vector<windows::Display> displays{{"a", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                                               {"b", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}};
  const windows::MinSize min{900, 560};
  const float nan = std::nanf("");
  // Display b ends at x = 3200 and y = 1024. A window at x = 3153 shows 47 pixels and is moved to
  // the centre of the first display's work area: (1920 - 1000) / 2 = 460 and (1040 - 700) / 2 =
  // 170. At (3152, 992) exactly 48 by 32 pixels show, and the place is kept. A size below `min` is
  // raised with the corner unmoved.
  struct Case {
    const char* name;
    config::Bounds saved;
    std::optional<Bounds> want;
  } cases[] = {
      {"on the second display", {2000, 100, 1000, 700}, Bounds{2000, 100, 1000, 700}},
      {"raised to the minimum", {10, 10, 300, 200}, Bounds{10, 10, 900, 560}},
      {"47 pixels showing is not enough", {3200 - 47, 100, 1000, 700}, Bounds{460, 170, 1000, 700}},
      {"48 by 32 is", {3200 - 48, 1024 - 32, 1000, 700}, Bounds{3152, 992, 1000, 700}},
      {"non-finite", {nan, 0, 1000, 700}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(restore::on_screen(c.saved, displays, 0, min), c.want) << c.name;
  }
}

TEST(FlowsRestore, MiniModeGivesEachWorkspaceItsOwnWindow) {
  config::SavedWorkspace ws;
  ws.pages.push_back({"Page", config::SavedNode{config::SavedNode::Pane{
                                  {config::SavedTab{"t", std::nullopt, {}}}, 0}}});
  config::SavedWindow window;
  window.bounds = config::Bounds{100, 100, 1000, 700};
  window.maximized = true;
  window.active = 1;
  for (std::string name : {"a", "b", "c"}) {
    ws.name = name;
    window.workspaces.push_back(ws);
  }
  config::SavedWorkspace empty;
  empty.name = "empty";
  window.workspaces.push_back(empty);
  const std::vector<windows::Display> displays{{"a", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
  auto now = [](const config::SavedMachine&) { return workspace::MachineNow{}; };

  auto mini = restore::plans({window}, UiMode::Mini, displays, 0, now);
  // Three windows, since the workspace without tabs gets none. The active "b" comes first and
  // keeps the saved corner and the maximized state; "a" and "c" follow in saved order, 30 further
  // right per step: x = 100, 130, 160.
  ASSERT_EQ(mini.size(), 3u);
  const char* order[] = {"b", "a", "c"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mini[i].workspaces.at(0).saved.name, order[i]);
    EXPECT_EQ(mini[i].bounds->x, 100 + 30.0f * float(i));
    EXPECT_EQ(mini[i].maximized, i == 0);
  }
  auto bench = restore::plans({window}, UiMode::Workbench, displays, 0, now);
  ASSERT_EQ(bench.size(), 1u);
  EXPECT_EQ(bench[0].workspaces.size(), 3u);  // the one without tabs is left out
  // The index still means "b", because the dropped workspace stood after it.
  EXPECT_EQ(bench[0].active, 1u);
}

}  // namespace
}  // namespace tarnwick::app::testing
