// What a window draws around its body: title, title bar, window menus, mini mode and the key
// capture before the focused view.

#include <QLineEdit>
#include <QVBoxLayout>

#include "terminal/app/chrome_widgets.hpp"
#include "terminal/app/menus.hpp"
#include "terminal/app/mini.hpp"
#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/app/title_bar.hpp"
#include "terminal/ui/menu.hpp"

namespace tarnwick::app::testing {
namespace {

using config::settings::UiMode;
using workspace::testing::FakeContent;

template <class T = QWidget>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(name);
}

void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  ASSERT_TRUE(w);
  QTest::mouseClick(w, button, {}, w->rect().center());
}

std::vector<std::string> labels(const std::vector<ui::MenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    if (auto* i = std::get_if<ui::MenuItem>(&e.kind)) out.push_back(i->label);
    if (std::holds_alternative<ui::MenuSeparator>(e.kind)) out.push_back("-");
    if (auto* t = std::get_if<ui::MenuTitle>(&e.kind)) out.push_back("# " + t->caption);
    if (auto* i = std::get_if<ui::MenuInfo>(&e.kind)) out.push_back("i " + i->caption);
  }
  return out;
}

// A tab's title may be what a peer chose (a terminal's OSC title, a remote file's name): the
// window manager never gets its escapes, line breaks or bidi overrides.
TEST_F(ShellTest, TheWindowTitleHoldsNoControlOfAPeer) {
  const std::string hostile = "a\x1b]0;x\x07\u202Etxt.exe\nb";
  auto content = std::make_shared<FakeContent>();
  content->own_title = hostile;
  auto* w = open(workspace_with(content));
  const auto bare = shell->find(w->id())->active_view()->active_title().value_or("");
  ASSERT_EQ(bare.substr(0, hostile.size()), hostile) << "the tab's title reaches the window";
  EXPECT_EQ(w->windowTitle().toStdString(), "a\uFFFD]0;x\uFFFD\uFFFDtxt.exe\uFFFDb" +
                                                bare.substr(hostile.size()) +
                                                " \u2014 Tarnwick Terminal");
}

TEST_F(ShellTest, TitleFollowsTheActiveTabAndIsPublishedOnce) {
  auto content = std::make_shared<FakeContent>();
  auto* w = open(workspace_with(content, "web1"));
  // The first frame (at registration) named the window; frames with the same title do not
  // set it again.
  int changes = 0;
  QObject::connect(w, &QWidget::windowTitleChanged, [&] { ++changes; });
  const auto tab_title = shell->find(w->id())->active_view()->active_title().value_or("");
  EXPECT_EQ(w->windowTitle().toStdString(), tab_title + " \u2014 Tarnwick Terminal");
  w->refresh();
  w->refresh();
  EXPECT_EQ(changes, 0);
  // The "Connections" tab shows the connection centre and names the window.
  click(child(w, "center-tab"));
  settle();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(shell->find(w->id())->active);
  EXPECT_EQ(shell->find(w->id())->last_active, 0u);
  EXPECT_EQ(w->windowTitle().toStdString(), "Connections \u2014 Tarnwick Terminal");
  EXPECT_EQ(w->body(), shell->find(w->id())->center.data());
  click(child(w, "ws-0"));
  settle();
  EXPECT_EQ(shell->find(w->id())->active, 0u);
  EXPECT_EQ(w->body(), shell->find(w->id())->workspaces[0].widget.data());
}

TEST_F(ShellTest, TitleBarHoldsItsPartsInOrder) {
  auto* w = open(workspace_with(std::make_shared<FakeContent>()));
  w->resize(1200, 700);
  w->refresh();
  auto* bar = w->title_bar();
  EXPECT_EQ(bar->height(), 40);
  const char* order[] = {"app-icon",    "center-tab", "ws-0", "new-workspace", "titlebar-drag",
                         "title-items", "min",        "max",  "close"};
  int last_x = -1;
  for (const char* id : order) {
    auto* part = child(bar, id);
    ASSERT_TRUE(part) << id;
    const int x = part->mapTo(bar, QPoint(0, 0)).x();
    EXPECT_GT(x, last_x) << id;
    last_x = x;
  }
  EXPECT_EQ(child(bar, "close")->size(), QSize(44, 40));
  // Only the active tab shows its close button.
  EXPECT_TRUE(child(bar, "ws-close-0")->isVisibleTo(bar));
  click(child(bar, "center-tab"));
  settle();
  EXPECT_FALSE(child(bar, "ws-close-0")->isVisibleTo(bar));
  // The window's close button asks before it closes.
  rec->allow_close = false;
  settle();
  click(child(bar, "close"));
  EXPECT_EQ(shell->windows().size(), 1u);
  rec->allow_close = true;
  click(child(bar, "close"));
  EXPECT_TRUE(shell->windows().empty());
}

TEST_F(ShellTest, TitleItemsKeepTheirOrderAndDropWhatCannotShow) {
  make([](config::Settings& s) {
    s.titlebar.workbench = {"lock", "lock", "bogus", "mode", "portable"};
  });
  struct Case {
    VaultPresence vault;
    std::vector<std::string> keys;
  } cases[] = {
      {VaultPresence::Held, {"lock", "mode"}},
      {VaultPresence::Lent, {"lock", "mode"}},
      {VaultPresence::None, {"mode"}},
  };
  for (const auto& c : cases) {
    services->presence = c.vault;
    EXPECT_EQ(shell->title_items(false), c.keys);
  }
  services->presence = VaultPresence::Held;
  services->unlocked = false;
  auto* w = open();
  w->refresh();
  auto* lock = child<chrome::Button>(w->title_bar(), "vault-lock");
  ASSERT_TRUE(lock);
  EXPECT_NE(lock->icon().find("/lock.svg"), std::string::npos);
  EXPECT_EQ(lock->icon_color(), chrome::palette().text_muted);
  EXPECT_TRUE(child(w->title_bar(), "to-mini"));
  // Unlocking and locking again change the lock where it stands; the bar is not made again.
  auto* mode = child(w->title_bar(), "to-mini");
  for (bool unlocked : {true, false}) {
    services->unlocked = unlocked;
    w->refresh();
    EXPECT_EQ(child<chrome::Button>(w->title_bar(), "vault-lock"), lock);
    EXPECT_NE(lock->icon().find(unlocked ? "/unlock.svg" : "/lock.svg"), std::string::npos);
    EXPECT_EQ(lock->icon_color(),
              unlocked ? title::item_colors().lit : chrome::palette().text_muted);
    EXPECT_EQ(child(w->title_bar(), "to-mini"), mode);
  }
}

TEST_F(ShellTest, IconMenuTogglesAndIgnoresTheClickThatClosedIt) {
  auto* w = open();
  w->refresh();
  const WindowId id = w->id();
  click(child(w, "app-icon"));
  ASSERT_TRUE(shell->find(id)->icon_menu);
  auto* menu = w->menus()->icon_menu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->objectName(), "icon-menu");
  // Clicking the icon while it is open closes it.
  shell->toggle_icon_menu(id);
  EXPECT_FALSE(shell->find(id)->icon_menu);
  // A close by an outside press records the time: the icon's own click right after it does
  // not reopen the menu; one 300 ms later does.
  shell->toggle_icon_menu(id);
  shell->close_icon_menu(id, true);
  shell->toggle_icon_menu(id);
  EXPECT_FALSE(shell->find(id)->icon_menu);
  shell->find(id)->icon_menu_closed = std::chrono::steady_clock::now() - menus::REOPEN_GUARD;
  shell->toggle_icon_menu(id);
  EXPECT_TRUE(shell->find(id)->icon_menu);

  // A right click on the title items swaps it for the toolbar menu at the pointer.
  auto* items = child(w, "title-items");
  QTest::mousePress(items, Qt::RightButton, {}, QPoint(3, 4));
  QTest::mouseRelease(items, Qt::RightButton, {}, QPoint(3, 4));
  EXPECT_FALSE(shell->find(id)->icon_menu);
  ASSERT_TRUE(shell->find(id)->bars_menu);
  const QPoint at = items->mapTo(w, QPoint(3, 4));
  EXPECT_EQ(*shell->find(id)->bars_menu, (Point{float(at.x()), float(at.y())}));
  ASSERT_TRUE(w->menus()->bars_menu());
  EXPECT_FALSE(w->menus()->icon_menu());
  // Its toolbar entries carry the check mark exactly while that toolbar shows.
  shell->settings_file().settings.rail.show_right = false;
  auto entries = shell->bars_menu_entries(id);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(std::get<ui::MenuItem>(entries[0].kind).icon, std::optional<std::string>("check"));
  EXPECT_FALSE(std::get<ui::MenuItem>(entries[1].kind).icon);
  (*std::get<ui::MenuItem>(entries[3].kind).action)();
  EXPECT_FALSE(shell->find(id)->bars_menu);
  EXPECT_EQ(rec->count("settings:7"), 1);
}

TEST_F(ShellTest, IconMenuEntriesFollowTheMode) {
  auto* w = open(workspace_with(std::make_shared<FakeContent>()));
  const WindowId id = w->id();
  auto workbench = labels(shell->icon_menu_entries(id));
  const std::vector<std::string> expect_workbench = {
      "i web1",       "-", "Connection center",   "Quick connect",
      "New window",   "-", "Switch to Mini mode", "Full screen",
      "Open settings"};
  EXPECT_EQ(workbench, expect_workbench);
  // The lock entry only while the vault is held and open.
  services->presence = VaultPresence::Held;
  services->unlocked = true;
  EXPECT_EQ(labels(shell->icon_menu_entries(id)).size(), expect_workbench.size() + 1);

  shell->set_window_mode(id, UiMode::Mini);
  auto mini = labels(shell->icon_menu_entries(id));
  // One page: no heading, only "New layout page" after the separator.
  auto sep = std::find(mini.begin() + 2, mini.end(), std::string("New window"));
  ASSERT_NE(sep, mini.end());
  EXPECT_EQ(*(sep + 1), "-");
  EXPECT_EQ(*(sep + 2), "New layout page");
  EXPECT_NE(std::find(mini.begin(), mini.end(), "Switch to the workbench"), mini.end());
  // The menu opens under the corner strip in mini mode.
  w->refresh();
  shell->toggle_icon_menu(id);
  ASSERT_TRUE(w->menus()->icon_menu());
}

TEST_F(ShellTest, MiniModeKeepsOneWorkspacePerWindow) {
  EXPECT_EQ(mini::corner_width(2), 220);
  EXPECT_EQ(mini::frames(false, true, 220), (std::pair<float, float>{40, 175}));
  EXPECT_EQ(mini::frames(true, false, 220), (std::pair<float, float>{0, 220}));

  auto* w = open(workspace_with(std::make_shared<FakeContent>(), "one"));
  const WindowId id = w->id();
  shell->attach_workspace(id, workspace_with(std::make_shared<FakeContent>(), "two"));
  shell->attach_workspace(id, workspace_with(std::make_shared<FakeContent>(), "three"));
  shell->set_active(id, 1);
  shell->find(id)->renaming = Renaming{0, "edit"};
  w->refresh();
  shell->set_window_mode(id, UiMode::Mini);
  settle();
  ASSERT_EQ(shell->windows().size(), 3u);
  const auto& kept = shell->find(id)->workspaces;
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].view->model().title, "two");
  EXPECT_FALSE(shell->find(id)->renaming);
  EXPECT_EQ(shell->windows()[1].workspaces[0].view->model().title, "one");
  EXPECT_EQ(shell->windows()[2].workspaces[0].view->model().title, "three");
  EXPECT_EQ(kept[0].view->mini(), (std::optional<std::pair<float, float>>{{0, 175}}));
  // A mini window has corners instead of a title bar.
  w->refresh();
  EXPECT_FALSE(w->title_bar()->isVisibleTo(w));
  ASSERT_TRUE(child(w, "mini-corner-right"));
  EXPECT_TRUE(child(w, "mini-close"));
  EXPECT_EQ(child(w, "mini-close")->size(), QSize(44, 36));

  // Leaving mini mode grows a small window to the workbench minimum.
  w->setMinimumSize(0, 0);
  w->resize(600, 400);
  shell->set_window_mode(id, UiMode::Workbench);
  EXPECT_EQ(w->size(), QSize(900, 560));
  EXPECT_FALSE(kept[0].view->mini());
}

TEST_F(ShellTest, AnEmptyMiniWindowShowsItsEmptyViewOrCloses) {
  auto* empty = open();
  shell->set_window_mode(empty->id(), UiMode::Mini);
  EXPECT_EQ(rec->count("startup:" + std::to_string(empty->id())), 1);
  empty->refresh();
  auto* strip = child(empty, "mini-empty-strip");
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->height(), 37);
  EXPECT_TRUE(child(empty, "mini-empty-drag"));
  EXPECT_TRUE(child(empty, "mini-empty-local"));
  EXPECT_TRUE(child(empty, "mini-empty-center"));
  // Beside a window with a workspace, an empty window switched to mini closes.
  shell->set_window_mode(empty->id(), UiMode::Workbench);
  open(workspace_with(std::make_shared<FakeContent>()));
  const WindowId gone = empty->id();
  shell->set_window_mode(gone, UiMode::Mini);
  EXPECT_FALSE(shell->find(gone));
}

TEST_F(ShellTest, BoundKeysStopBeforeTheFocusedWidget) {
  auto* w = open();
  w->refresh();
  auto* edit = new QLineEdit(w->body());
  w->body()->layout() ? void() : void(new QVBoxLayout(w->body()));
  edit->show();
  edit->setFocus();
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
  rec->shortcut_keys = {"k"};
  QTest::keyClicks(edit, "jkl");
  EXPECT_EQ(edit->text().toStdString(), "jl");
  EXPECT_EQ(rec->count("shortcut:k"), 1);
}

// The frameless window resizes by its edges and corners; a maximised or full-screen one does not.
TEST_F(ShellTest, EdgesAndCornersResizeTheWindowUnlessItIsMaximised) {
  auto* w = open(workspace_with(std::make_shared<FakeContent>(), "ws"));
  w->refresh();
  settle();
  // A modal layer or a toast added later must not cover the edges.
  auto* late = new QWidget(w);
  late->setGeometry(w->rect());
  late->show();
  const int W = w->width(), H = w->height();
  struct Case {
    QPoint at;
    const char* grip;  // null: no grip there
    Qt::CursorShape cursor;
  } cases[] = {
      {{0, 0}, "resize-top-left", Qt::SizeFDiagCursor},
      {{W - 1, H - 1}, "resize-bottom-right", Qt::SizeFDiagCursor},
      {{W - 1, 0}, "resize-top-right", Qt::SizeBDiagCursor},
      {{0, H - 1}, "resize-bottom-left", Qt::SizeBDiagCursor},
      {{W / 2, 0}, "resize-top", Qt::SizeVerCursor},
      {{W / 2, H - 1}, "resize-bottom", Qt::SizeVerCursor},
      {{0, H / 2}, "resize-left", Qt::SizeHorCursor},
      {{W - 1, H / 2}, "resize-right", Qt::SizeHorCursor},
      {{W / 2, chrome::GRIP_EDGE}, nullptr, Qt::ArrowCursor},
      {{W / 2, H / 2}, nullptr, Qt::ArrowCursor},
  };
  for (const auto& c : cases) {
    auto* under = w->childAt(c.at);
    const std::string name = under ? under->objectName().toStdString() : "";
    if (c.grip) {
      EXPECT_EQ(name, c.grip) << c.at.x() << "," << c.at.y();
      if (under) {
        EXPECT_EQ(under->cursor().shape(), c.cursor) << c.grip;
      }
    } else {
      EXPECT_EQ(name.rfind("resize-", 0), std::string::npos) << c.at.x() << "," << c.at.y();
    }
  }
  // Following a new size.
  w->resize(W + 100, H + 50);
  settle();
  ASSERT_TRUE(w->childAt(QPoint(W + 99, H + 49)));
  EXPECT_EQ(w->childAt(QPoint(W + 99, H + 49))->objectName().toStdString(), "resize-bottom-right");

  for (auto state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    w->setWindowState(state);
    settle();
    auto* corner = w->childAt(QPoint(0, 0));
    EXPECT_FALSE(corner && corner->objectName().startsWith("resize-")) << int(state);
    EXPECT_TRUE(late->isVisible()) << "only the grips are put away, never the window's body";
    w->setWindowState(Qt::WindowNoState);
    settle();
    ASSERT_TRUE(w->childAt(QPoint(0, 0)));
    EXPECT_EQ(w->childAt(QPoint(0, 0))->objectName().toStdString(), "resize-top-left");
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
