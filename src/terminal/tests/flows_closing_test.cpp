/*
 * Asks the flows to close windows, workspaces, pages and tabs, and checks which question appears
 * and what each answer ends. request_close_window returns true when nothing needs asking, and the
 * caller then removes the window; on false a question waits, and accepting it removes the window
 * itself. The tests share ownership of the fake terminals, so their disconnects can be read after
 * the window is gone. Closing the last window counts as a quit, which is why some tests keep a
 * second one open.
 */
#include <gtest/gtest.h>

#include "flows_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

using dialogs::confirm::Accept;
using dialogs::confirm::Cancel;

int disconnects(const std::vector<std::shared_ptr<FakeTerminal>>& tabs) {
  int n = 0;
  for (const auto& t : tabs) n += t->disconnected;
  return n;
}

// A vector of derived pointers does not convert to a vector of base pointers, so each is converted
// through the range. The copies share ownership with the caller's list.
std::vector<std::shared_ptr<FakeContent>> as_contents(
    const std::vector<std::shared_ptr<FakeTerminal>>& t) {
  return {t.begin(), t.end()};
}

TEST(FlowsClosing, WindowAsksAboutUnsavedWorkFirstAndDecliningClosesNothing) {
  FlowsShell f;
  // The first argument makes a terminal live, the second gives it unsaved work. This is one
  // unsaved tab without a session and three live ones, hence "1 file" in the title and "3
  // sessions" below it.
  std::vector<std::shared_ptr<FakeTerminal>> tabs{live_terminal(false, true), live_terminal(),
                                                  live_terminal(), live_terminal()};
  const auto win = f.open(f.workspace(as_contents(tabs)));
  f.open(f.workspace({live_terminal(false)}));  // a second window keeps the program running

  EXPECT_FALSE(f.flows->request_close_window(*f.shell, win));
  auto q = f.question(win);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->title(), "1 file is not saved");
  EXPECT_NE(q->subtitle_text().value_or("").find("3 sessions"), std::string::npos);
  EXPECT_EQ(q->width(), 500);

  ASSERT_TRUE(f.answer(win, Cancel{}));
  EXPECT_TRUE(f.shell->find(win));
  EXPECT_EQ(disconnects(tabs), 0);
  EXPECT_FALSE(f.question(win));

  // Asks anew after the refusal. One Accept has to cover both the unsaved file and the sessions,
  // and all four tabs are disconnected, the one that was not live included.
  EXPECT_FALSE(f.flows->request_close_window(*f.shell, win));
  ASSERT_TRUE(f.answer(win, Accept{}));
  EXPECT_FALSE(f.shell->find(win));  // no second question about the sessions
  EXPECT_EQ(disconnects(tabs), 4);
  EXPECT_EQ(f.quits, 0);
}

TEST(FlowsClosing, WindowWithSessionsAsksUnlessTheSettingIsOff) {
  struct Case {
    const char* name;
    bool live;
    bool confirm;
    bool closes_at_once;
  } cases[] = {
      {"live sessions ask", true, true, false},
      {"the setting off closes at once", true, false, true},
      {"nothing live closes at once", false, true, true},
  };
  for (const auto& c : cases) {
    // A fresh shell for each case, so neither the setting nor the count of quits carries over.
    FlowsShell f;
    f.flows->update_setting(*f.shell,
                            [&](config::Settings& s) { s.confirm_close_workspace = c.confirm; });
    std::vector<std::shared_ptr<FakeTerminal>> tabs{live_terminal(c.live), live_terminal(c.live)};
    const auto win = f.open(f.workspace(as_contents(tabs)));
    EXPECT_EQ(f.flows->request_close_window(*f.shell, win), c.closes_at_once) << c.name;
    if (c.closes_at_once) {
      EXPECT_EQ(disconnects(tabs), 0) << c.name;  // nothing ends before the window goes
      // A true result is merely permission to close. The disconnects go from 0 to 2 when the
      // window is removed, not when the question is skipped.
      f.shell->remove_window(win);                // as the window system then does
      EXPECT_EQ(disconnects(tabs), 2) << c.name;
      continue;
    }
    auto q = f.question(win);
    ASSERT_TRUE(q) << c.name;
    EXPECT_EQ(q->accept_button()->label, "Close and disconnect");
    ASSERT_TRUE(f.answer(win, Accept{}));
    EXPECT_FALSE(f.shell->find(win)) << c.name;
    EXPECT_EQ(disconnects(tabs), 2) << c.name;
    EXPECT_EQ(f.quits, 1) << c.name;  // the last window
  }
}

TEST(FlowsClosing, DontAskAgainIsStoredAndHoldsForWorkspacesAndWindows) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}, "one"));
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "two"));
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "three"));

  // Workspaces are closed by position: 0 is "one" here, and "two" once "one" has gone.
  f.flows->request_close_workspace(*f.shell, win, 0);
  auto q = f.question(win);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->title(), "Close workspace \u201Cone\u201D?");
  ASSERT_TRUE(f.answer(win, Cancel{}));
  EXPECT_EQ(f.win(win).workspaces.size(), 3u);
  EXPECT_TRUE(f.shell->settings().confirm_close_workspace);

  f.flows->request_close_workspace(*f.shell, win, 0);
  // The true in Accept is the tick for not asking again. It turns the setting off along with
  // closing the workspace, whereas the Cancel before left the setting on.
  ASSERT_TRUE(f.answer(win, Accept{true}));
  EXPECT_EQ(f.win(win).workspaces.size(), 2u);
  EXPECT_FALSE(f.shell->settings().confirm_close_workspace);
  // Written to the file, not only held in memory.
  EXPECT_FALSE(config::SettingsFile::load(f.dir.path()).settings.confirm_close_workspace);

  f.flows->request_close_workspace(*f.shell, win, 0);
  EXPECT_FALSE(f.question(win));
  EXPECT_EQ(f.win(win).workspaces.size(), 1u);
  // The remaining workspace still has a live session, so the window closes unasked purely because
  // of the stored setting.
  EXPECT_TRUE(f.flows->request_close_window(*f.shell, win));
}

// The workspaces a to d sit at 0 to 3. Closing the active c moves to its left neighbour b; closing
// the active a, which has none, moves to b on the right. Otherwise the same workspace stays active
// even if its position shifts: with a closed, c goes from 2 to 1.
TEST(FlowsClosing, ClosingAWorkspaceMovesTheActiveOneLikeARowOfTabs) {
  struct Case {
    const char* name;
    std::size_t active, closed;
    std::string now_active;
  } cases[] = {
      {"the active third of four", 2, 2, "b"},
      {"the active first", 0, 0, "b"},
      {"an inactive one before the active", 2, 0, "c"},
      {"an inactive one after the active", 1, 3, "b"},
  };
  for (const auto& c : cases) {
    FlowsShell f;
    // Every workspace holds a live session, so with the setting on each close would stop at a
    // question instead of changing the row.
    f.flows->update_setting(*f.shell,
                            [](config::Settings& s) { s.confirm_close_workspace = false; });
    const auto win = f.open(f.workspace({live_terminal()}, "a"));
    for (std::string name : {"b", "c", "d"}) {
      f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, name));
    }
    f.shell->set_active(win, c.active);
    f.flows->request_close_workspace(*f.shell, win, c.closed);
    ASSERT_EQ(f.win(win).workspaces.size(), 3u) << c.name;
    ASSERT_TRUE(f.win(win).active_view()) << c.name;
    EXPECT_EQ(f.win(win).active_view()->model().title, c.now_active) << c.name;
  }
}

TEST(FlowsClosing, PagesAndUnsavedTabsAskTheirOwnQuestions) {
  FlowsShell f;
  auto dirty = live_terminal(false, true);
  dirty->own_title = "notes.txt";
  const auto win = f.open(f.workspace({live_terminal(), dirty}));
  auto* view = f.win(win).active_view();
  view->new_page();
  ASSERT_EQ(view->model().pages.size(), 2u);

  // The two numbers after the name are the page's sessions and its unsaved files. With 1 and 0 the
  // question is about the page; with 1 and 1 further down, the unsaved file takes over the title.
  f.flows->ask_close_page(*f.shell, *view, 1, "Page 2", 1, 0, win);
  ASSERT_TRUE(f.question(win));
  EXPECT_EQ(f.question(win)->title(), "Close layout page \u201CPage 2\u201D?");
  ASSERT_TRUE(f.answer(win, Accept{}));
  EXPECT_EQ(view->model().pages.size(), 1u);

  // The first page holds the unsaved tab beside a live one: the question names the file.
  view->new_page();
  f.flows->ask_close_page(*f.shell, *view, 0, "Page 1", 1, 1, win);
  ASSERT_TRUE(f.question(win));
  EXPECT_EQ(f.question(win)->title(), "1 file is not saved");
  // The file name is not passed in the call: it is taken from the title of the unsaved tab on that
  // page.
  EXPECT_EQ(f.question(win)->subtitle_text(),
            "Closing loses these changes and ends 1 session. Cancel to go back and save. "
            "Not saved: \u201Cnotes.txt\u201D.");
  ASSERT_TRUE(f.answer(win, Cancel{}));
  EXPECT_EQ(view->model().pages.size(), 2u);

  // Copies the id out of the map entry, since the tab is gone by the time it is looked up again.
  const auto tab = view->model().tabs.rbegin()->first;
  f.flows->ask_close_unsaved(*f.shell, *view, tab, "notes.txt", win);
  ASSERT_TRUE(f.question(win));
  // Discarding is an action of its own in this question, apart from Accept.
  ASSERT_TRUE(f.answer(win, dialogs::confirm::Action{"discard"}));
  EXPECT_FALSE(f.question(win));
  EXPECT_FALSE(view->model().tabs.contains(tab));
}

TEST(FlowsClosing, TheTitleAndTheWindowQuestionNameOnlyTabsStillOpen) {
  FlowsShell f;
  auto older = live_terminal(), newer = live_terminal();
  older->own_title = "bash 3";
  newer->own_title = "bash 4";
  const auto win = f.open(f.workspace({older, newer}));
  f.open(f.workspace({live_terminal()}));  // a second window keeps the program running
  f.settle();
  auto* view = f.win(win).active_view();
  ASSERT_TRUE(view);
  const auto active = view->active_tab();
  ASSERT_TRUE(active);
  // Makes sure the name was in the title to begin with; otherwise its absence after the close
  // would prove nothing.
  ASSERT_NE(f.win(win).title.find("bash 4"), std::string::npos);

  // Closes the active tab, so the title has to pass to the one that is left, "bash 3".
  view->close_tab(active->first);
  f.settle();
  const std::string title = f.win(win).title;
  EXPECT_NE(title.find("bash 3"), std::string::npos) << title;
  EXPECT_EQ(title.find("bash 4"), std::string::npos) << "the closed tab's name is gone";
  // The native title bar shows the same text with the program's name added, so both must have
  // followed the change.
  EXPECT_EQ(f.win(win).handle->windowTitle().toStdString(), title + " \u2014 Tarnwick Terminal");

  EXPECT_FALSE(f.flows->request_close_window(*f.shell, win));
  ASSERT_TRUE(f.question(win));
  EXPECT_EQ(f.question(win)->title().find("bash 4"), std::string::npos) << "a closed tab";
}

// The focused tab does not stand for the window, with one workspace or with several: the
// question says what the window holds, as its title bar shows it.
TEST(FlowsClosing, TheQuestionForAWindowNamesWhatItHolds) {
  struct Case {
    std::vector<std::string> workspaces;
    std::string question;
  };
  const Case cases[] = {
      {{"one"}, "Close the window \u201Cone\u201D?"},
      {{"one", "two", "three"}, "Close the window with its 3 workspaces?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    FlowsShell f;
    auto tab = live_terminal();
    tab->own_title = "bash 3";
    const auto win = f.open(f.workspace({tab}, c.workspaces.front()));
    f.open(f.workspace({live_terminal()}));  // a second window keeps the program running
    // Starts at 1 because the first workspace was opened together with the window.
    for (std::size_t i = 1; i < c.workspaces.size(); ++i)
      f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, c.workspaces[i]));
    f.settle();
    // With one workspace the window's title does contain the tab's name, which shows that the
    // question is not simply built from that title: it names the workspace "one" instead. With
    // three, it gives their number.
    if (c.workspaces.size() == 1)
      ASSERT_NE(f.win(win).title.find("bash 3"), std::string::npos) << "the window's title";
    EXPECT_FALSE(f.flows->request_close_window(*f.shell, win));
    ASSERT_TRUE(f.question(win));
    EXPECT_EQ(f.question(win)->title(), c.question);
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
