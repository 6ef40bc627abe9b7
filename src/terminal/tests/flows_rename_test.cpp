/*
 * Drives the inline editor for workspace names in a shown window: opening it by call or double
 * click, typing into it, and ending the edit by key or loss of focus. `RenameShell` puts
 * workspaces "a" and "b" in one window, and its helpers open an editor, find it and read the
 * stored title. Input goes through QTest to the widgets, and `settle` has to run before a result
 * is read, because a finished editor is deleted late.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "flows_fixture.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::app::testing {
namespace {

struct RenameShell : FlowsShell {
  // This field hides `FlowsShell::win`, so the lookup by id has to be written with its class name.
  WindowId win = 0;
  AppWindow* window = nullptr;

  RenameShell() {
    win = open(workspace({live_terminal()}, "a"));
    flows->add_workspace(*shell, win, workspace({live_terminal()}, "b"));
    window = this->win_handle();
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window; without it the focus check and the case that ends an
    // edit by moving the focus would mean nothing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
  }
  AppWindow* win_handle() { return FlowsShell::win(win).handle.data(); }
  // The editor now in the title bar (editors being deleted are gone after `settle`).
  QLineEdit* editor() { return window->findChild<QLineEdit*>("ws-rename"); }
  std::string title(std::size_t i) {
    return FlowsShell::win(win).workspaces[i].view->model().title;
  }
  QLineEdit* start(std::size_t i) {
    flows->rename_workspace(*shell, win, i);
    settle();
    return editor();
  }
};

TEST(FlowsRename, TheTitleBarEditorKeepsOrDropsWhatWasTyped) {
  RenameShell f;
  struct Case {
    const char* what;
    QString typed;
    Qt::Key key;  // Key_unknown: the focus goes elsewhere instead
    Qt::KeyboardModifiers mods;
    std::string want;
  } cases[] = {
      {"Enter keeps the name, trimmed", "  ops  ", Qt::Key_Return, Qt::NoModifier, "ops"},
      {"Ctrl+Enter on the keypad too", "dev", Qt::Key_Enter, Qt::ControlModifier, "dev"},
      {"Escape drops the edit", "zzz", Qt::Key_Escape, Qt::NoModifier, "dev"},
      {"a blank name keeps the old one", "   ", Qt::Key_Return, Qt::NoModifier, "dev"},
      {"losing the focus keeps it", "prod \u00b7 eu", Qt::Key_unknown, Qt::NoModifier,
       "prod \u00b7 eu"},
  };
  // The cases share one shell and build on each other: the second leaves "dev", which is the name
  // the Escape and blank cases expect back. Reordering the rows changes what they must expect.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = f.title(0);
    auto* edit = f.start(0);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text().toStdString(), before);
    EXPECT_TRUE(edit->hasFocus());
    // Typing replaces a selection, so the editor then holds the typed text alone.
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    if (c.key == Qt::Key_unknown) {
      f.FlowsShell::win(f.win).workspaces[1].widget->setFocus(Qt::MouseFocusReason);
    } else {
      QTest::keyClick(edit, c.key, c.mods);
    }
    f.settle();
    EXPECT_EQ(f.title(0), c.want);
    EXPECT_FALSE(f.FlowsShell::win(f.win).renaming);
    EXPECT_FALSE(f.editor());
    EXPECT_EQ(f.title(1), "b");
  }
}

TEST(FlowsRename, ADoubleClickOpensTheEditorAndASecondOneReplacesIt) {
  RenameShell f;
  auto* tab = f.window->findChild<QWidget*>("ws-0");
  ASSERT_TRUE(tab);
  QTest::mouseDClick(tab, Qt::LeftButton, Qt::NoModifier, QPoint(20, 17));
  QTest::mouseRelease(tab, Qt::LeftButton, Qt::NoModifier, QPoint(20, 17));
  f.settle();
  auto* first = f.editor();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "a");
  QTest::keyClicks(first, " unsaved");

  // Another workspace's editor takes the place of the first; what was typed there is dropped.
  auto* second = f.start(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->text(), "b");
  // The window's `renaming` record must now point at workspace 1, not at the edit it replaced.
  EXPECT_EQ(f.FlowsShell::win(f.win).renaming->index, 1u);
  EXPECT_EQ(f.title(0), "a");
  second->selectAll();
  QTest::keyClicks(second, "builds");
  QTest::keyClick(second, Qt::Key_Return);
  f.settle();
  EXPECT_EQ(f.title(1), "builds");
  EXPECT_EQ(f.title(0), "a");

  // The name reaches the window's bar: the tab shows it.
  auto* label = f.window->findChild<QWidget*>("ws-1");
  ASSERT_TRUE(label);
  auto* title = label->findChild<ui::controls::Text*>(QStringLiteral("ws-title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "builds");
}

}  // namespace
}  // namespace tarnwick::app::testing
