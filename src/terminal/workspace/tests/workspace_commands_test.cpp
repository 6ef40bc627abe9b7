// Bound commands and moving the focus between panes.

#include <gtest/gtest.h>

#include "terminal/workspace/commands.hpp"
#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

using layout::Rect;

// Checks the search for a neighbouring pane on bare rectangles, then runs commands against a
// workspace view with fake contents. Each command is judged by the answer of run_command together
// with what it left behind: a changed model, an event kept by the bench, or a call noted by a
// fake. The bench keeps its events for the whole test, so a later count includes the earlier
// commands.
TEST(Neighbor, NearestPaneInADirection) {
  PaneId A{0}, B{1}, C{2};
  // Row [A, B, C]: one pixel between neighbours.
  std::vector<std::pair<PaneId, Rect>> row{
      {A, {0, 0, 100, 100}}, {B, {101, 0, 100, 100}}, {C, {202, 0, 100, 100}}};
  // Row [A, Column [B, C]]: B over C.
  std::vector<std::pair<PaneId, Rect>> column{
      {A, {0, 0, 100, 100}}, {B, {101, 0, 100, 50}}, {C, {101, 51, 100, 49}}};
  // B and C each share 50 pixels of height with A, so the order in the vector decides. In the
  // column above, B wins by 50 to 49.
  std::vector<std::pair<PaneId, Rect>> even{
      {A, {0, 0, 100, 100}}, {B, {101, 0, 100, 50}}, {C, {101, 50, 100, 50}}};
  struct Case {
    const char* name;
    // A reference, so the vectors above must outlive the cases.
    const std::vector<std::pair<PaneId, Rect>>& panes;
    PaneId from;
    layout::Edge d;
    std::optional<PaneId> expected;
  };
  // In the row, B and C both overlap A over the full height of 100, so distance alone decides: B
  // starts at 101, C at 202.
  const Case cases[] = {
      {"right goes to the nearest", row, A, layout::Edge::Right, B},
      {"nothing to the left", row, A, layout::Edge::Left, std::nullopt},
      {"left from the far end", row, C, layout::Edge::Left, B},
      {"larger overlap wins", column, A, layout::Edge::Right, B},
      {"equal overlap: first in order", even, A, layout::Edge::Right, B},
      {"down within a column", column, B, layout::Edge::Down, C},
      {"unknown current pane", row, PaneId{9}, layout::Edge::Right, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commands::neighbor(c.panes, c.from, c.d), c.expected) << c.name;
}

// Starts with one terminal on connection 1 in pane 0, so every test has an active tab whose
// machine can be opened again.
struct CommandBench : Bench {
  std::shared_ptr<FakeTerminal> first = std::make_shared<FakeTerminal>();
  TabId t1;
  CommandBench() { t1 = add(first, saved(1, "a")); }
  // model().active is an index into the pages, while Place::edge takes the page's id.
  std::uint64_t page() const { return view->model().pages[view->model().active].id; }
};

TEST(Commands, TabsAndPages) {
  CommandBench b;
  EXPECT_FALSE(b.view->run_command(Cmd::NextTab));  // one tab
  b.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  b.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  // From the first of three tabs, PrevTab wraps to index 2 and NextTab wraps back to 0.
  b.view->select_tab(PaneId{0}, 0);
  EXPECT_TRUE(b.view->run_command(Cmd::PrevTab));
  EXPECT_EQ(b.view->model().visible().pane(PaneId{0})->active, 2u);
  EXPECT_TRUE(b.view->run_command(Cmd::NextTab));
  EXPECT_EQ(b.view->model().visible().pane(PaneId{0})->active, 0u);

  // With a single page there is no next one to go to, and the last page cannot be closed by
  // command.
  EXPECT_FALSE(b.view->run_command(Cmd::NextPage));
  EXPECT_FALSE(b.view->run_command(Cmd::ClosePage));
  EXPECT_TRUE(b.view->run_command(Cmd::NewPage));
  EXPECT_EQ(b.view->model().active, 1u);
  // The new page at index 1 is the last, so NextPage wraps to 0.
  EXPECT_TRUE(b.view->run_command(Cmd::NextPage));
  EXPECT_EQ(b.view->model().active, 0u);
  EXPECT_TRUE(b.view->run_command(Cmd::RenamePage));
  EXPECT_TRUE(b.view->renaming());
  EXPECT_FALSE(b.view->run_command(Cmd::QuickConnect));
}

TEST(Commands, MoveToWindowLeavesNoEmptyWindow) {
  CommandBench b;
  // With the flag true, a window's only tab may not leave; with it false the same tab may, and
  // with a second tab the flag no longer stops it. The refused command sends no event, hence two
  // at the end.
  b.view->set_home(Home{1, true});
  EXPECT_FALSE(b.view->run_command(Cmd::MoveToWindow));
  b.view->set_home(Home{1, false});
  EXPECT_TRUE(b.view->run_command(Cmd::MoveToWindow));
  b.view->set_home(Home{1, true});
  b.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  EXPECT_TRUE(b.view->run_command(Cmd::MoveToWindow));
  EXPECT_EQ(b.of<WorkspaceEvent::MoveToNewWindow>().size(), 2u);
}

TEST(Commands, TerminalCommandsGoToTheActiveTerminal) {
  CommandBench b;
  // The fake's answer becomes the result of run_command. The terminal is asked either way, so the
  // refused Copy is recorded too.
  b.first->command_answer = false;  // copying with nothing selected
  EXPECT_FALSE(b.view->run_command(Cmd::Copy));
  b.first->command_answer = true;
  EXPECT_TRUE(b.view->run_command(Cmd::ZoomIn));
  EXPECT_EQ(b.first->commands, (std::vector<Cmd>{Cmd::Copy, Cmd::ZoomIn}));
  b.add(std::make_shared<FakeFiles>(), saved(1, "a"), TabKind::Files);
  EXPECT_FALSE(b.view->run_command(Cmd::Find));  // a Files tab is no terminal
}

TEST(Commands, NewTerminalsAndPanels) {
  CommandBench b;
  // Opening a terminal only sends a Connect request with the wanted place: the current pane for a
  // new tab, an edge for a split.
  EXPECT_TRUE(b.view->run_command(Cmd::NewTerminal));
  EXPECT_TRUE(b.view->run_command(Cmd::SplitRight));
  auto connects = b.of<WorkspaceEvent::Connect>();
  ASSERT_EQ(connects.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Place::Pane>(connects[0].place.v));
  EXPECT_TRUE(std::holds_alternative<Place::Edge>(connects[1].place.v));
  EXPECT_EQ(connects[1].id, 1u);

  // Too small for a split: nothing is asked; a plain new tab still is.
  b.view->set_viewport(500, 500);
  // The refused split sends nothing, so the count rises from 2 to 3 through NewTerminal alone.
  EXPECT_FALSE(b.view->run_command(Cmd::SplitDown));
  EXPECT_TRUE(b.view->run_command(Cmd::NewTerminal));
  EXPECT_EQ(b.of<WorkspaceEvent::Connect>().size(), 3u);

  EXPECT_TRUE(b.view->run_command(Cmd::Files));
  EXPECT_EQ(b.of<WorkspaceEvent::OpenFiles>().size(), 1u);
  // Unlike Files, which asks through an event, Snippets has its tab made by the factory at once.
  EXPECT_TRUE(b.view->run_command(Cmd::Snippets));
  EXPECT_EQ(b.factory.snippet_tabs.size(), 1u);

  // A local terminal opens another of its profile, even without a connection id.
  Bench local;
  auto shell = std::make_shared<FakeTerminal>();
  shell->local = true;
  shell->profile = "zsh";
  local.add(shell, Machine::this_computer());
  EXPECT_TRUE(local.view->run_command(Cmd::NewTerminal));
  ASSERT_EQ(local.of<WorkspaceEvent::OpenLocal>().size(), 1u);
  EXPECT_EQ(local.of<WorkspaceEvent::OpenLocal>()[0].profile, "zsh");

  // A restored direct address has no id: nothing to open again.
  Bench direct;
  Machine typed = saved(0, "typed");
  typed.id.reset();
  direct.add(std::make_shared<FakeTerminal>(), typed);
  EXPECT_FALSE(direct.view->run_command(Cmd::NewTerminal));
  // The answer is left unchecked; what matters is that no request goes out without a connection
  // id.
  direct.view->run_command(Cmd::Files);
  EXPECT_TRUE(direct.of<WorkspaceEvent::OpenFiles>().empty());
}

TEST(Commands, FocusMovesButNotIntoSnippets) {
  CommandBench b;
  TabId right = b.add(std::make_shared<FakeTerminal>(), saved(1, "a"), TabKind::Terminal,
                      Place::edge(b.page(), PaneId{0}, layout::Edge::Right));
  auto right_pane = *b.view->model().visible().pane_of(right);
  // A terminal placed at an edge gets a pane of its own and takes the focus.
  EXPECT_EQ(b.view->model().focus, right_pane);
  EXPECT_TRUE(b.view->run_command(Cmd::FocusLeft));
  EXPECT_EQ(b.view->model().focus, PaneId{0});
  // At least once, since the terminal may already have been given the focus when it was added.
  EXPECT_GE(b.first->focused, 1);
  // Pane 0 is now the leftmost, so there is nowhere to go.
  EXPECT_FALSE(b.view->run_command(Cmd::FocusLeft));

  b.add(std::make_shared<FakeSnippets>(), std::nullopt, TabKind::Snippets,
        Place::edge(b.page(), PaneId{0}, layout::Edge::Down));
  EXPECT_EQ(b.view->model().focus, PaneId{0});
  // There is a pane below, so the command counts as handled, yet the focus stays because that pane
  // holds Snippets.
  EXPECT_TRUE(b.view->run_command(Cmd::FocusDown));
  EXPECT_EQ(b.view->model().focus, PaneId{0});
}

}  // namespace
}  // namespace tarnwick::workspace::testing
