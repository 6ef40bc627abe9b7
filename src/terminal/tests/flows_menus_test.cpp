// The window's icon menu does what the same command does.

#include <gtest/gtest.h>

#include "flows_fixture.hpp"
#include "terminal/ui/menu.hpp"

namespace tarnwick::app::testing {
namespace {

// Runs the icon menu's entry with this label; false when there is none.
bool choose(FlowsShell& f, WindowId win, const std::string& label) {
  for (const auto& e : f.shell->icon_menu_entries(win)) {
    const auto* item = std::get_if<ui::MenuItem>(&e.kind);
    if (item && item->label == label && item->action) {
      (*item->action)();
      f.settle();
      return true;
    }
  }
  return false;
}

TEST(FlowsMenus, IconMenuShowsTheCentreAndFlipsOnlyFullScreen) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  ASSERT_EQ(f.win(win).active, std::optional<std::size_t>(0));

  // A workbench window shows its Connections page, as the command and the tab do.
  ASSERT_TRUE(choose(f, win, "Connection center"));
  EXPECT_FALSE(f.win(win).active);
  EXPECT_EQ(f.win(win).workspaces.size(), 1u);

  auto* w = f.win(win).handle.data();
  for (auto before : {Qt::WindowMaximized, Qt::WindowNoState}) {
    w->setWindowState(before);
    f.settle();
    ASSERT_TRUE(choose(f, win, "Full screen"));
    EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
    ASSERT_TRUE(choose(f, win, "Exit full screen"));
    EXPECT_EQ(w->windowState(), before);
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
