// Placing tabs, taking them out and moving them between places and workspaces.

#include <gtest/gtest.h>

#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

// Gives the id of the page shown, not its index: a Place names its page by id, which still fits
// after other pages close and indexes shift.
std::uint64_t page_of(const WorkspaceView& v) { return v.model().pages[v.model().active].id; }

TEST(Placing, IdsTitlesAndTabBars) {
  Bench b;
  TabId t1 = b.add(std::make_shared<FakeTerminal>(), Machine::this_computer());
  EXPECT_EQ(t1, TabId{1});
  auto named = std::make_shared<FakeTerminal>();
  named->own_title = "zsh";
  b.add(named, Machine::this_computer());
  auto again = std::make_shared<FakeTerminal>();
  again->own_title = "zsh";
  TabId t3 = b.add(again, Machine::this_computer());
  // A title already in use gets a number, so the second "zsh" becomes "zsh 2".
  EXPECT_EQ(b.view->model().tabs.at(t3).title, "zsh 2");
  auto web = std::make_shared<FakeContent>();
  web->own_title = "Docs";
  TabId tw = b.add(web, std::nullopt, TabKind::Web);
  EXPECT_EQ(b.view->model().tabs.at(tw).title, "Docs");
  // Without a title of its own, a terminal is named and numbered by the view.
  EXPECT_EQ(b.view->model().tabs.at(t1).title, "Shell 1");

  // Index 99 is far past the four tabs in the bar; it is taken as the end, and the new tab becomes
  // the fifth.
  TabId tb = b.add(std::make_shared<FakeContent>(), std::nullopt, TabKind::Web,
                   Place::tab_bar(page_of(*b.view), PaneId{0}, 99));
  const auto* pane = b.view->model().visible().pane(PaneId{0});
  EXPECT_EQ(pane->tabs.back(), tb);
  EXPECT_EQ(pane->tabs.size(), 5u);

  // Closing the newest tab does not hand its id out again.
  b.view->close_tab(tb);
  // Tab 5 was just closed, and the counter still moves on to 6.
  TabId next = b.add(std::make_shared<FakeContent>(), std::nullopt, TabKind::Web);
  EXPECT_EQ(next, TabId{6});
}

// Opens each kind in the right column beside a terminal and measures the pane it gets.
TEST(Placing, ColumnWidthsByKind) {
  struct Case {
    TabKind kind;
    std::optional<float> width;
  };
  // No width stands for a kind without a preset one; such a pane is merely checked to be wider
  // than 400.
  const Case cases[] = {
      {TabKind::Files, 400.0f}, {TabKind::Snippets, 320.0f}, {TabKind::Terminal, std::nullopt}};
  for (const auto& c : cases) {
    Bench b;
    // Both rails are turned off and the look applied before the viewport is set, so they take no
    // width from the page area being measured.
    b.env.state.left_rail = b.env.state.right_rail = false;
    b.view->apply_look();
    b.view->set_viewport(1600, 1006);
    b.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
    // Snippets belong to no machine, so that case passes none.
    TabId t = b.add(std::make_shared<FakeContent>(),
                    c.kind == TabKind::Snippets ? std::nullopt : std::optional(saved(1, "a")),
                    c.kind, Place::right_column());
    auto laid = b.view->model().visible().layout(b.view->page_area());
    auto pane = *b.view->model().visible().pane_of(t);
    // Stays 0 if the layout lacks the pane, which fails either check below.
    float w = 0;
    for (auto& [id, r] : laid.panes) {
      if (id == pane) w = r.width;
    }
    if (c.width) {
      EXPECT_NEAR(w, *c.width, 1.0f) << static_cast<int>(c.kind);
    } else {
      EXPECT_GT(w, 400.0f);
    }
  }
}

TEST(Placing, RefusedEdgesFallBackAndPlaceholdersAreReplaced) {
  Bench b;
  // Too small for two terminals side by side, which is what makes the right edge refuse the split.
  b.view->set_viewport(600, 500);
  b.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  TabId t = b.add(std::make_shared<FakeTerminal>(), saved(1, "a"), TabKind::Terminal,
                  Place::edge(page_of(*b.view), PaneId{0}, layout::Edge::Right));
  // A refused edge is no failure of add_tab: the tab joins the pane whose edge was asked for.
  EXPECT_EQ(b.view->model().visible().pane_of(t), PaneId{0});
  // Asks about the same place without placing anything and reports the refusal that add_tab works
  // around.
  EXPECT_FALSE(b.view->can_place_as(Place::edge(page_of(*b.view), PaneId{0}, layout::Edge::Right),
                                    TabKind::Terminal, b.view->page_area()));
  EXPECT_TRUE(b.view->can_place_as(Place::new_page(), TabKind::Terminal, b.view->page_area()));
  // Asking whether a new page is possible does not create one.
  EXPECT_EQ(b.view->model().pages.size(), 1u);

  RestoredPlan plan;
  plan.startup = config::TabStartup{config::TabStartup::Kind::Own, "htop"};
  plan.dir = "/srv";
  auto placeholder = std::make_shared<FakeRestored>(plan);
  // Kept on the content, not in the plan, so it must be handed over separately.
  placeholder->skip = true;
  TabId p = b.add(placeholder, saved(1, "a"));
  auto title = b.view->model().tabs.at(p).title;
  auto real = std::make_shared<FakeTerminal>();
  // Called directly because the tab keeps its id here, while Bench::add expects a new one. The
  // result holds a value only on refusal, hence the check for false.
  EXPECT_FALSE(b.view->add_tab(saved(1, "a"), TabKind::Terminal, content::ContentView(real),
                               Place::in_place_of(p)));
  EXPECT_EQ(b.view->content_of<FakeTerminal>(p), real);
  // The new terminal has no title of its own, so the tab keeps the one it had.
  EXPECT_EQ(b.view->model().tabs.at(p).title, title);
  // The placeholder's startup choice, skip flag and folder all pass to the terminal that takes its
  // place.
  EXPECT_EQ(real->choice.own, "htop");
  EXPECT_TRUE(real->skip);
  EXPECT_EQ(real->started_in, "/srv");
  // The content that was replaced is disconnected, exactly once.
  EXPECT_EQ(placeholder->disconnected, 1);

  // In place of a tab closed meanwhile: a new tab in the focused pane.
  b.view->close_tab(p);
  auto late = std::make_shared<FakeTerminal>();
  EXPECT_FALSE(b.view->add_tab(saved(1, "a"), TabKind::Terminal, content::ContentView(late),
                               Place::in_place_of(p)));
  TabId fresh{b.view->model().issued};
  EXPECT_EQ(b.view->content_of<FakeTerminal>(fresh), late);
  EXPECT_NE(fresh, p);  // never the old id
  EXPECT_EQ(b.view->model().visible().pane_of(fresh), b.view->model().focus);
}

TEST(Placing, ReplacingNeverThrowsAwayUnsavedWork) {
  Bench b;
  auto editor = std::make_shared<FakeEditor>();
  // This alone makes unsaved() true, and with it the tab refuses to be replaced.
  editor->dirty = true;
  TabId t = b.add(editor, saved(1, "a"), TabKind::Editor);
  auto refused = b.view->add_tab(saved(1, "a"), TabKind::Terminal,
                                 content::ContentView(std::make_shared<FakeTerminal>()),
                                 Place::in_place_of(t));
  // A value means refusal. The editor must then be untouched: still in its tab and not
  // disconnected.
  ASSERT_TRUE(refused);
  EXPECT_EQ(b.view->content_of<FakeEditor>(t), editor);
  EXPECT_EQ(editor->disconnected, 0);
}

TEST(Placing, APlaceNamesItsPage) {
  Bench b;
  b.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  auto first_page = page_of(*b.view);
  b.view->new_page();  // its only pane is PaneId 0 as well
  // A connection asked for on the first page lands there, not in the new page's pane 0.
  TabId late = b.add(std::make_shared<FakeTerminal>(), saved(1, "a"), TabKind::Terminal,
                     Place::pane(first_page, PaneId{0}));
  EXPECT_TRUE(b.view->model().pages[0].page.pane_of(late));
  // Adding to a page that is not shown also brings that page to the front.
  EXPECT_EQ(b.view->model().active, 0u);

  // Its page closed meanwhile: the tab goes to the focused pane of the page shown.
  auto second = b.view->model().pages[1].id;
  // Closing goes by index, while the place below keeps the id taken before, which now matches no
  // page.
  b.view->close_page(1);
  TabId orphan = b.add(std::make_shared<FakeTerminal>(), saved(1, "a"), TabKind::Terminal,
                       Place::pane(second, PaneId{0}));
  EXPECT_TRUE(b.view->model().visible().pane_of(orphan));
}

TEST(Moving, BetweenWorkspacesAndBack) {
  Bench src, dst;
  auto term = std::make_shared<FakeTerminal>();
  // A live session makes the later check matter: moving a tab must not end it, as closing would.
  term->live = true;
  TabId t = src.add(term, saved(7, "a"));
  src.add(std::make_shared<FakeTerminal>(), saved(7, "a"));
  dst.add(std::make_shared<FakeTerminal>(), saved(2, "b"));

  EXPECT_TRUE(WorkspaceView::move_tab(*src.view, t, *dst.view, Place::right_column()));
  // The tab is gone from the source at once; the other tab there keeps its own id.
  EXPECT_FALSE(src.view->model().tabs.contains(t));
  EXPECT_EQ(src.view->model().machines.size(), 1u);  // machine records stay
  EXPECT_EQ(term->disconnected, 0);
  // Ids are counted per workspace, so the tab gets a new one: it was 1 in the source and is 2
  // here, after the tab already present.
  TabId arrived{dst.view->model().issued};
  EXPECT_EQ(dst.view->content_of<FakeTerminal>(arrived), term);
  // The moved content now reports to its new workspace.
  term->fire(ContentEvent::Connected{1});
  EXPECT_EQ(dst.of<WorkspaceEvent::Connected>().size(), 1u);
  // The old workspace must no longer listen, or one event would be handled twice.
  EXPECT_TRUE(src.of<WorkspaceEvent::Connected>().empty());
}

TEST(Moving, FailedPlacementPutsTheTabBack) {
  Bench src, dst;
  auto term = std::make_shared<FakeTerminal>();
  term->live = true;
  TabId t = src.add(term, saved(7, "a"));
  src.add(std::make_shared<FakeTerminal>(), saved(7, "a"));
  // The tab to be moved is the selected one, at position 0.
  src.view->select_tab(PaneId{0}, 0);
  // Replacing an unsaved editor is refused, so this move cannot happen.
  auto editor = std::make_shared<FakeEditor>();
  editor->dirty = true;
  TabId e = dst.add(editor, saved(2, "b"), TabKind::Editor);
  // The destination's refusal comes back as false, and the source has to hold the tab again by
  // then.
  EXPECT_FALSE(WorkspaceView::move_tab(*src.view, t, *dst.view, Place::in_place_of(e)));
  // Taking the tab out and putting it back must leave its live session connected.
  EXPECT_EQ(term->disconnected, 0);
  auto pane = src.view->model().visible().pane(PaneId{0});
  ASSERT_EQ(pane->tabs.size(), 2u);
  // Looks the tab up by position, not by its old id, so the check does not depend on whether the
  // id survives the round trip.
  EXPECT_EQ(src.view->content_of<FakeTerminal>(pane->tabs[0]), term);  // at its old position
  EXPECT_EQ(dst.view->content_of<FakeEditor>(e), editor);
}

TEST(Moving, TakeAndFromMoved) {
  Bench b;
  b.add(std::make_shared<FakeTerminal>(), saved(7, "a"));
  auto term = std::make_shared<FakeTerminal>();
  TabId t = b.add(term, saved(7, "a"));
  // Runs one frame before last_terminal() is read, so that the view has noted the tab now in
  // front.
  b.view->frame();
  EXPECT_EQ(b.view->last_terminal(), t);
  auto moved = b.view->take_tab(t);
  ASSERT_TRUE(moved);
  // The remembered terminal is forgotten with its tab, so it never names one that has left.
  EXPECT_FALSE(b.view->last_terminal());
  EXPECT_EQ(moved->title, "Shell 2");
  EXPECT_EQ(moved->machine->id, 7u);
  // A tab that is already gone yields nothing.
  EXPECT_FALSE(b.view->take_tab(t));
  // Consumes the moved tab, so its title and machine are checked before this.
  auto window = WorkspaceView::from_moved(std::move(*moved), b.env, b.factory);
  EXPECT_EQ(window->model().title, "srv-7") << "named as a workspace opened on the machine is";
  // A fresh workspace counts from 1, so the tab that was 2 in the bench is 1 here.
  EXPECT_EQ(window->content_of<FakeTerminal>(TabId{1}), term);
}

TEST(Moving, DropsFromAnotherWorkspaceAreNotLocalMoves) {
  Bench a, other;
  TabId t1 = a.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  TabId t2 = a.add(std::make_shared<FakeTerminal>(), saved(1, "a"));
  // Marked as allowed by hand, so the workspace id is the one thing that differs between the two
  // drops below.
  layout::DropSpot right = layout::drop::Edge{PaneId{0}, layout::Edge::Right, true};
  // The other workspace has a tab with the same id; its drop must not move ours.
  EXPECT_FALSE(a.view->drop_tab(other.view->id(), t1, right));
  EXPECT_EQ(a.view->model().visible().panes().size(), 1u);
  EXPECT_TRUE(a.view->drop_tab(a.view->id(), t1, right));
  // The same spot with this workspace's own id is a local move, and splits the pane: one tab on
  // each side.
  EXPECT_EQ(a.view->model().visible().panes().size(), 2u);
  EXPECT_NE(a.view->model().visible().pane_of(t1), a.view->model().visible().pane_of(t2));
}

}  // namespace
}  // namespace tarnwick::workspace::testing
