// Layout pages: names, showing, asking before closing, closing and renaming.

#include <gtest/gtest.h>

#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

// Drives a workspace view through its page operations and checks the model, the page names, the
// events sent and the calls that reach the fake contents. Pages are addressed by index, so closing
// one shifts those after it, and the tests follow what that does to the visible page and a rename
// in progress. A request to close either closes the page at once or sends an event with counts,
// after which the caller closes it with a second call.
TEST(Pages, NewPagesTakeTheFirstFreeNumber) {
  Bench b;
  EXPECT_EQ(b.view->page_names(), std::vector<std::string>{"Layout 1"});
  b.view->new_page();
  b.view->new_page();
  EXPECT_EQ(b.view->page_names(), (std::vector<std::string>{"Layout 1", "Layout 2", "Layout 3"}));
  b.view->close_page(1);
  EXPECT_EQ(b.view->new_page(), 2u);
  EXPECT_EQ(b.view->page_names().back(), "Layout 2");
  b.view->start_rename(0);
  b.view->set_rename_text("  logs  ");
  b.view->finish_rename();
  EXPECT_EQ(b.view->page_names()[0], "logs");
  // Renaming page 0 to "logs" gave the number 1 back, so this page takes it although it stands
  // last.
  b.view->new_page();
  EXPECT_EQ(b.view->page_names().back(), "Layout 1");
  b.view->start_rename(0);
  b.view->set_rename_text("   ");
  b.view->finish_rename();
  EXPECT_EQ(b.view->page_names()[0], "logs");
}

TEST(Pages, ClosingKeepsTheRightPageVisible) {
  struct Case {
    std::size_t visible, closed, expected;
  };
  // Three pages each time: closing the visible page shows its successor, or the new last page if
  // it was last (2 becomes 1). Closing an earlier page moves the index down with the shown page.
  const Case cases[] = {{0, 0, 0}, {2, 2, 1}, {2, 0, 1}, {1, 2, 1}};
  for (const auto& c : cases) {
    Bench b;
    b.view->new_page();
    b.view->new_page();
    b.view->switch_page(c.visible);
    std::string shown_before = c.visible == c.closed ? "" : b.view->page_names()[c.visible];
    b.view->close_page(c.closed);
    EXPECT_EQ(b.view->model().active, c.expected) << c.visible << " " << c.closed;
    if (!shown_before.empty()) {
      EXPECT_EQ(b.view->page_names()[b.view->model().active], shown_before);
    }
  }
  // The last page stays: neither call removes it or sends an event.
  Bench one;
  one.view->close_page(0);
  one.view->request_close_page(0);
  EXPECT_EQ(one.view->model().pages.size(), 1u);
  EXPECT_TRUE(one.events.empty());
}

TEST(Pages, AskingBeforeClosing) {
  Bench b;
  auto quiet = std::make_shared<FakeTerminal>();
  b.add(quiet, saved(1, "a"));
  b.view->new_page();
  auto live = std::make_shared<FakeTerminal>();
  live->live = true;
  b.add(live, saved(1, "a"));
  auto editor = std::make_shared<FakeEditor>();
  editor->dirty = true;
  b.add(editor, saved(1, "a"), TabKind::Editor);

  b.view->request_close_page(0);  // nothing would be lost
  EXPECT_EQ(b.view->model().pages.size(), 1u);
  EXPECT_EQ(quiet->disconnected, 1);
  // A second page is needed, as a lone page cannot be closed.
  b.view->new_page();
  b.view->request_close_page(0);
  auto asks = b.of<WorkspaceEvent::ClosePage>();
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].sessions, 1u);
  EXPECT_EQ(asks[0].unsaved, 1u);
  EXPECT_EQ(b.view->model().pages.size(), 2u);
  b.view->close_page(0);
  EXPECT_EQ(live->disconnected, 1);
  EXPECT_EQ(editor->disconnected, 1);
  EXPECT_TRUE(b.view->model().tabs.empty());
}

TEST(Pages, ARenameInProgressIsKeptWhenPagesClose) {
  Bench b;
  b.view->new_page();
  b.view->new_page();
  b.view->start_rename(2);
  b.view->set_rename_text("deploy");
  b.view->close_page(0);  // the renamed page moves to index 1
  EXPECT_FALSE(b.view->renaming());
  EXPECT_EQ(b.view->page_names(), (std::vector<std::string>{"Layout 2", "deploy"}));

  // Renaming the page that closes changes no other page.
  b.view->start_rename(0);
  b.view->set_rename_text("gone");
  // The renamed page itself goes, and "deploy" takes over its index 0, so a name applied by index
  // after the removal would land on the wrong page.
  b.view->close_page(0);
  EXPECT_EQ(b.view->page_names(), std::vector<std::string>{"deploy"});
}

TEST(Pages, SwitchingFocusesThePagesActiveTab) {
  Bench b;
  auto first = std::make_shared<FakeTerminal>();
  b.add(first, saved(1, "a"));
  b.view->new_page();
  // Counted as a difference, since adding the tab may already have focused it.
  int before = first->focused;
  b.view->switch_page(0);
  EXPECT_EQ(first->focused, before + 1);
  b.view->switch_page(0);  // already shown: nothing happens
  EXPECT_EQ(first->focused, before + 1);
  b.view->switch_page(7);
  EXPECT_EQ(b.view->model().active, 0u);
}

}  // namespace
}  // namespace tarnwick::workspace::testing
