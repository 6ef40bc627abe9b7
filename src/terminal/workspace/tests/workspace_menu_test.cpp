// Menus as state: opening and closing, and the entries of the tab, page and new-tab menus.

#include <gtest/gtest.h>

#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

// Flattens a menu for comparison in one step: items give their label, titles their caption in
// brackets, and other entries "-".
std::vector<std::string> labels(const std::vector<ui::MenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    if (auto* i = std::get_if<ui::MenuItem>(&e.kind))
      out.push_back(i->label);
    else if (auto* t = std::get_if<ui::MenuTitle>(&e.kind))
      out.push_back("[" + t->caption + "]");
    else
      out.push_back("-");
  }
  return out;
}

// Returns the first item with exactly this label, or null. The pointer leads into the given
// vector, which must outlive it; with a temporary vector it may only be tested within the same
// expression.
const ui::MenuItem* find(const std::vector<ui::MenuEntry>& entries, const std::string& label) {
  for (const auto& e : entries) {
    if (auto* i = std::get_if<ui::MenuItem>(&e.kind); i && i->label == label) return i;
  }
  return nullptr;
}

// A terminal with a menu entry of its own, to show where the view merges content entries in.
class Copying : public FakeTerminal {
 public:
  int copies = 0;
  std::vector<ui::MenuEntry> menu_items() override {
    // The action holds a plain pointer to this object, so the terminal must still exist when it
    // runs.
    return {ui::MenuEntry::item("Copy", std::nullopt, ui::action([this] { ++copies; }))};
  }
};

TEST(Menus, ContentMenusAreToldWhenTheyGoAway) {
  Bench b;
  auto a = std::make_shared<FakeTerminal>();
  TabId ta = b.add(a, saved(1, "h"));
  TabId tb = b.add(std::make_shared<FakeTerminal>(), saved(1, "h"));
  a->fire(ContentEvent::OpenMenu{10, 20});
  a->fire(ContentEvent::OpenMenu{10, 20});
  EXPECT_EQ(a->menus_closed, 0);  // reopened by the same content
  // The serial counts openings, not distinct menus: the same content opening twice gives 2.
  EXPECT_EQ(b.view->menu()->serial, 2u);
  // The flag is false for a menu opened from the strip and true for one opened from the content.
  // Even for the same tab, the strip's menu replaces the content's, so the content is told.
  b.view->open_menu(MenuTarget{MenuTarget::TabMenu{false, ta}}, {});
  EXPECT_EQ(a->menus_closed, 1);
  b.view->close_menu();
  EXPECT_EQ(a->menus_closed, 1);  // the strip's menu was never the content's
  b.view->open_menu(MenuTarget{MenuTarget::TabMenu{true, ta}}, {});
  // The menu passes from one content to another, so the first is told a second time.
  b.view->open_menu(MenuTarget{MenuTarget::TabMenu{true, tb}}, {});
  EXPECT_EQ(a->menus_closed, 2);
  // Read while the second tab's menu is open: the first close below changes the state, the second
  // finds nothing to close.
  auto changes = b.view->changes();
  b.view->close_menu();
  b.view->close_menu();
  EXPECT_EQ(b.view->changes(), changes + 1);  // closing nothing redraws nothing
}

TEST(Menus, TabMenuFromTheStripAndFromTheContent) {
  Bench b;
  auto term = std::make_shared<Copying>();
  // Set so that the folder entry can appear; the strip's menu leaves it out even so.
  term->dir = "/var/log";
  TabId t = b.add(term, saved(3, "h"));
  auto strip = b.view->menu_entries(MenuTarget{MenuTarget::TabMenu{false, t}}, {});
  EXPECT_FALSE(find(strip, "Copy"));
  EXPECT_FALSE(find(strip, "Open current folder in Files"));
  auto inside = b.view->menu_entries(MenuTarget{MenuTarget::TabMenu{true, t}}, {});
  ASSERT_TRUE(find(inside, "Copy"));
  ASSERT_TRUE(find(inside, "Open current folder in Files"));
  EXPECT_FALSE(find(inside, "Send Break"));
  EXPECT_FALSE(find(inside, "Save as connection…"));
  EXPECT_TRUE(find(inside, "Close tab"));

  // Choosing an entry closes the menu first, then runs the content's own action.
  b.view->open_menu(MenuTarget{MenuTarget::TabMenu{true, t}}, {});
  (*find(inside, "Copy")->action)();
  // The entries were built before the menu was opened, and their actions still close whichever
  // menu is open now.
  EXPECT_FALSE(b.view->menu());
  EXPECT_EQ(term->copies, 1);

  (*find(inside, "Open current folder in Files")->action)();
  ASSERT_EQ(b.of<WorkspaceEvent::OpenFiles>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::OpenFiles>()[0].folder, "/var/log");
}

TEST(Menus, SerialTemporaryAndPageEntries) {
  Bench b;
  auto serial = std::make_shared<FakeTerminal>();
  // The machine is serial but its session has not begun. The first puts Send Break in the menu,
  // the second leaves it without an action, which is how a disabled entry looks.
  serial->serial = false;  // no serial session yet
  TabId ts = b.add(serial, saved(4, "/dev/ttyS0", model::Proto::Serial));
  auto entries = b.view->menu_entries(MenuTarget{MenuTarget::TabMenu{false, ts}}, {});
  ASSERT_TRUE(find(entries, "Send Break"));
  EXPECT_FALSE(find(entries, "Send Break")->action);
  EXPECT_FALSE(find(entries, "Show in hex")->icon);
  EXPECT_FALSE(find(entries, "Startup command…"));  // serial lines have none

  // An id above TEMP_ID_BASE marks a connection that is not saved, so the menu offers to save it.
  TabId tq = b.add(std::make_shared<FakeTerminal>(), saved(model::TEMP_ID_BASE + 1, "q"));
  EXPECT_TRUE(find(b.view->menu_entries(MenuTarget{MenuTarget::TabMenu{false, tq}}, {}),
                   "Save as connection…"));

  auto page = b.view->menu_entries(MenuTarget{MenuTarget::PageMenu{0}}, {});
  // The last page cannot be closed: the entry is listed but has no action.
  EXPECT_FALSE(find(page, "Close")->action);
  b.view->new_page();
  // Entries are a snapshot, so they are built again to see the effect of the second page.
  page = b.view->menu_entries(MenuTarget{MenuTarget::PageMenu{0}}, {});
  EXPECT_TRUE(find(page, "Close")->action);
}

TEST(Menus, NewTabMenuOffersConnectionsAndTools) {
  Bench b;
  b.env.profiles = {{"bash", "Bash", "", "/bin/bash", ""}, {"zsh", "Zsh", "", "/bin/zsh", ""}};
  b.env.default_id = "zsh";
  auto renamed = saved(3, "h");
  TabId t = b.add(std::make_shared<FakeTerminal>(), saved(3, "h"));
  // Same id with another way: a second machine record, but still one connection for the menu.
  renamed.way = "jump";
  renamed.name = "through jump";
  b.add(std::make_shared<FakeTerminal>(), renamed);  // same connection, second record
  b.add(std::make_shared<FakeTerminal>(), saved(5, "t", model::Proto::Telnet));
  b.view->select_tab(PaneId{0}, 0);
  auto place = Place::pane(b.view->model().pages[0].id, PaneId{0});
  auto any = b.view->menu_entries(MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Any, place}}, {});
  // Three tabs give two connections. Connection 3 is listed once, under the name of its later
  // record, and the Telnet one is absent from Files. Zsh precedes Bash because it is the default,
  // though the environment lists it second.
  EXPECT_EQ(labels(any), (std::vector<std::string>{
                             "[This computer]", "Zsh", "Bash", "[New terminal]", "through jump",
                             "srv-5", "[Files]", "through jump", "-", "Snippets", "Port forwarding",
                             "Info", "Web", "-", "Other connection…"}));
  EXPECT_EQ(find(any, "Zsh")->hint, "Default");

  Bench empty;
  auto files = empty.view->menu_entries(
      MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Files, Place::right_column()}}, {});
  // A section with nothing to offer leaves out its title too.
  EXPECT_EQ(labels(files), (std::vector<std::string>{"-", "Other connection…"}));
  (*find(files, "Other connection…")->action)();
  ASSERT_EQ(empty.of<WorkspaceEvent::PickConnection>().size(), 1u);
  // The picker is told that the choice is for a files tab, as the menu's kind was Files.
  EXPECT_TRUE(empty.of<WorkspaceEvent::PickConnection>()[0].files);
  (void)t;
}

TEST(Menus, ToolSectionFollowsTheRailsAndTheMachine) {
  Bench b;
  TabId local = b.add(std::make_shared<FakeTerminal>(), Machine::this_computer());
  // Turns the tab's machine reference into an index in the model's machine list. It is
  // dereferenced below, so the tab must have a machine.
  auto idx = b.view->model().valid_index(b.view->model().tabs.at(local));
  auto entries = b.view->tool_entries(Place::right_column(), &b.view->model().machines[*idx], idx);
  // On this computer there is no Port forwarding or Info, unlike in the menu for a connection
  // above.
  EXPECT_EQ(labels(entries), (std::vector<std::string>{"Snippets", "Web"}));

  config::settings::Rail only;
  only.left = {"terminal", "files"};
  only.right = {};
  // Hides each tool. Terminal and Files stay on the left rail, yet they add nothing to the tool
  // section.
  only.hidden = {"tunnels", "snippets", "separator", "web", "ai", "info"};
  b.env.state.rails = rail::rails(only, {});
  // The view takes over the changed rails here.
  b.view->apply_look();
  EXPECT_TRUE(b.view->tool_entries(Place::right_column(), nullptr, std::nullopt).empty());
}

}  // namespace
}  // namespace tarnwick::workspace::testing
