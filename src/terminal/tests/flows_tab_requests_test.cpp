// What the shell does with the requests a workspace sends for its tabs: closing a tab that holds
// a session, a tab's own dialog, a moved rail button, session logs and their folder.

#include <gtest/gtest.h>

#include <QTest>
#include <fstream>

#include "flows_fixture.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/dialogs/modal.hpp"

namespace tarnwick::app::testing {
namespace {

using dialogs::ConfirmEvent;
using dialogs::confirm::Accept;
using dialogs::confirm::Cancel;

model::Machine server() {
  model::Machine m;
  m.id = 7;
  m.name = "Build server";
  m.short_name = "build";
  m.user = "ci";
  m.host = "build.example";
  m.port = 22;
  return m;
}

// Takes the first key of the tab map, so the view must hold a tab already, and it names the right
// one only while there is no second.
workspace::TabId only_tab(const workspace::WorkspaceView& view) {
  return view.model().tabs.begin()->first;
}

TEST(FlowsTabRequests, ClosingATabWithASessionAsksWhileTheSettingIsOn) {
  // Each case gets a shell of its own, so a setting switched off by one answer cannot reach the
  // next case.
  struct Case {
    const char* name;
    bool local;  // a local program, else a remote session
    bool confirm;
    std::optional<ConfirmEvent> answer;  // none: no question is expected
    bool closed;
    bool setting_after;
    std::string_view subtitle;  // empty: the local program's text with the tab's title
    model::TabKind kind = model::TabKind::Terminal;
  } cases[] = {
      {"local program, Close", true, true, Accept{}, true, true, ""},
      {"remote session, cancelled", false, true, Cancel{}, false, true,
       "The connection to build (ci@build.example) will be closed. Running programs may be "
       "interrupted."},
      {"Close, don't ask again", false, true, Accept{true}, true, false,
       "The connection to build (ci@build.example) will be closed. Running programs may be "
       "interrupted."},
      {"the setting off closes at once", false, false, std::nullopt, true, false, ""},
      // A panel stops what it runs; the connection is not said to close.
      {"port forwarding panel", false, true, Cancel{}, false, true, "Its tunnels stop.",
       model::TabKind::Tunnels},
      {"files panel", false, true, Cancel{}, false, true, "Its transfers stop.",
       model::TabKind::Files},
  };
  for (const auto& c : cases) {
    FlowsShell f;
    // The starting value goes in through the flows, as a user's change would. "Close, don't ask
    // again" starts with true here and must end with false, while a plain Close or Cancel must
    // leave true alone.
    f.flows->update_setting(*f.shell,
                            [&](config::Settings& s) { s.terminal.confirm_close_tab = c.confirm; });
    auto term = live_terminal();
    term->local = c.local;
    term->own_title = "bash";
    auto& env = f.shell->environment();
    auto view =
        workspace::WorkspaceView::with_tab(c.local ? model::Machine::this_computer() : server(),
                                           c.kind, term, env, f.shell->tab_factory());
    view->set_viewport(1200, 800);
    // The id is read before the second tab is added, since only_tab() could return either one
    // afterwards.
    const auto tab = only_tab(*view);
    // A second tab keeps the workspace (and the window) when the first goes.
    const auto& m = view->model();
    ASSERT_FALSE(view->add_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                               live_terminal(false),
                               workspace::Place::pane(m.pages[m.active].id, *m.focus)));
    // The window takes over the view here, so `view` and the reference `m` into its model are not
    // used again; the workspace is reached through the window instead.
    const auto win = f.open(std::move(view));
    auto* ws = f.win(win).active_view();
    // A copy, because the tab's record leaves the model when the tab closes. Reading the title
    // from the model also keeps the expected text right however the tab came by its name.
    const std::string title = ws->model().tabs.at(tab).title;

    ws->request_close_tab(tab);
    f.settle();
    auto q = f.question(win);
    // A case with an answer must show a question first. One without must show none, and its tab
    // must be gone by the checks below with nothing answered.
    if (c.answer) {
      ASSERT_TRUE(q) << c.name;
      EXPECT_EQ(q->title(), "Close " + title + "?") << c.name;
      EXPECT_EQ(q->width(), 440) << c.name;
      const std::string want = c.subtitle.empty()
                                   ? "Programs running in " + title + " will be ended."
                                   : std::string(c.subtitle);
      EXPECT_EQ(q->subtitle_text().value_or(""), want) << c.name;
      EXPECT_TRUE(ws->model().tabs.contains(tab)) << c.name;  // nothing closes before the answer
      ASSERT_TRUE(f.answer(win, *c.answer)) << c.name;
    } else {
      EXPECT_FALSE(q) << c.name;
    }
    // Looked up again rather than reused, since closing a tab may change what the window holds. A
    // null here would mean that the workspace went along with the tab in spite of the second one.
    ws = f.win(win).active_view();
    ASSERT_TRUE(ws) << c.name;
    // Both sides say "the tab is gone": after Cancel the model still contains it, so the left side
    // is false, as is c.closed.
    EXPECT_EQ(!ws->model().tabs.contains(tab), c.closed) << c.name;
    EXPECT_EQ(f.shell->settings().terminal.confirm_close_tab, c.setting_after) << c.name;
    // Loaded afresh from the folder, so the choice is proved to be on disk and not just in the
    // running shell.
    EXPECT_EQ(config::SettingsFile::load(f.dir.path()).settings.terminal.confirm_close_tab,
              c.setting_after)
        << c.name;
    EXPECT_FALSE(f.question(win)) << c.name;
  }
}

TEST(FlowsTabRequests, ATabsOwnDialogGoesOnTheStackAndComesOffByItsId) {
  FlowsShell f;
  auto term = live_terminal();
  const auto win = f.open(f.workspace({term}));
  std::shared_ptr<dialogs::ModalView> dialog =
      dialogs::modal(std::make_shared<dialogs::Confirm>("From the tab"));

  // The tab itself sends the dialog as an event, and the shell must put that very object on the
  // window's stack, which is why the pointers are compared and not the titles.
  term->fire(content::ContentEvent::ShowModal{dialog});
  f.settle();
  ASSERT_TRUE(f.shell->has_modal(win));
  EXPECT_EQ(f.shell->stack(win)->top(), dialog);

  // The stack holds one dialog, so an id 1000 above its own matches nothing. A shell that simply
  // popped the top on CloseModal would fail here.
  term->fire(content::ContentEvent::CloseModal{dialog->entity_id() + 1000});
  f.settle();
  EXPECT_EQ(f.shell->stack(win)->top(), dialog);  // an id on no stack changes nothing

  term->fire(content::ContentEvent::CloseModal{dialog->entity_id()});
  f.settle();
  EXPECT_FALSE(f.shell->has_modal(win));
}

TEST(FlowsTabRequests, AMovedRailButtonIsSavedAndHeldWhenSavingFails) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}));
  auto* ws = f.win(win).active_view();

  // Position 0 on the right side makes the button the first entry there. The count on the left
  // must then be 0, because a drop moves the button and does not copy it.
  ws->rail_dropped("files", 0, rail::Side::Right);
  f.settle();
  ASSERT_FALSE(f.shell->settings().rail.right.empty());
  EXPECT_EQ(f.shell->settings().rail.right.front(), "files");
  EXPECT_EQ(std::count(f.shell->settings().rail.left.begin(), f.shell->settings().rail.left.end(),
                       "files"),
            0);
  EXPECT_EQ(config::SettingsFile::load(f.dir.path()).settings.rail.right.front(), "files");

  // A file with a syntax error is not written, but the button still moves for the run.
  const auto path = f.dir.path() / "settings.toml";
  { std::ofstream(path, std::ios::app) << "\n[broken\n"; }
  // The inner scope above has closed the stream, so the broken line is on disk before this drop
  // tries to save.
  ws->rail_dropped("files", 1, rail::Side::Left);
  f.settle();
  const auto& left = f.shell->settings().rail.left;
  // Index 1 is read next, so the list needs at least two entries; the button dropped at position 1
  // is then left[1].
  ASSERT_GE(left.size(), 2u);
  EXPECT_EQ(left[1], "files");
}

TEST(FlowsTabRequests, SessionLogsStartOrSayWhyAndTheirFolderIsMadeAndOpened) {
  std::vector<std::filesystem::path> opened;
  ShellFlows::Options options;
  // Records the folder instead of starting a file manager. `opened` is captured by reference and
  // declared before the shell, so it outlives every call.
  options.open_folder = [&](const std::filesystem::path& p) { opened.push_back(p); };
  FlowsShell f(options);
  auto logs = f.dir.path() / "logs-here";
  // The folder is only named here, never created by the test, so the directory check further down
  // shows that the shell made it.
  f.flows->update_setting(*f.shell, [&](config::Settings& s) { s.session_log_dir = logs; });

  auto tab = content::tab::TerminalTab::loopback("$ ", "");
  auto view =
      workspace::WorkspaceView::with_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                                         tab, f.shell->environment(), f.shell->tab_factory());
  view->set_viewport(1200, 800);
  const auto id = only_tab(*view);
  const auto win = f.open(std::move(view));
  auto* ws = f.win(win).active_view();

  f.flows->on_workspace_event(*f.shell, *ws, workspace::WorkspaceEvent::OpenLogFolder{}, win);
  f.settle();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], logs);
  EXPECT_TRUE(std::filesystem::is_directory(logs));

  f.flows->on_workspace_event(*f.shell, *ws, workspace::WorkspaceEvent::ToggleLog{id}, win);
  // The log does not have to be running when the event returns, so the path is polled for up to 5
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->log_path().has_value(); }, 5000));
  EXPECT_EQ(tab->log_path()->parent_path(), logs);
  EXPECT_FALSE(f.shell->has_modal(win));
  // Ends this log so that the next ToggleLog asks for a start, and so that an empty log_path() at
  // the end can tell that the start failed.
  tab->stop_log();

  // A folder that cannot be made: the log says so in the window, and the folder is still
  // handed to the desktop, which shows what is wrong.
  const auto blocker = f.dir.path() / "a-file";
  { std::ofstream(blocker) << "x"; }
  // A path below a regular file cannot be made into a directory by any user, root included, so
  // this fails the same way wherever the test runs.
  f.flows->update_setting(*f.shell,
                          [&](config::Settings& s) { s.session_log_dir = blocker / "logs"; });
  f.flows->on_workspace_event(*f.shell, *ws, workspace::WorkspaceEvent::OpenLogFolder{}, win);
  f.settle();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], blocker / "logs");

  f.flows->on_workspace_event(*f.shell, *ws, workspace::WorkspaceEvent::ToggleLog{id}, win);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.question(win) != nullptr; }, 5000));
  EXPECT_EQ(f.question(win)->title(), "Cannot start the session log");
  EXPECT_FALSE(tab->log_path());
}

}  // namespace
}  // namespace tarnwick::app::testing
