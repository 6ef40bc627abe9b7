// Where the keys go when the window shows another body: always to something the user sees.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "flows_fixture.hpp"
#include "terminal/content/tab/restored_tab.hpp"

namespace tarnwick::app::testing {
namespace {

// A terminal whose view is a real input, so the window's focus can be watched.
class TypedTerminal : public FakeTerminal {
 public:
  QWidget* element() override {
    if (!edit_) edit_ = new QLineEdit;
    return edit_;
  }
  void focus() override {
    FakeTerminal::focus();
    if (edit_) edit_->setFocus(Qt::OtherFocusReason);
  }
  bool has_focus() const { return edit_ && edit_->hasFocus(); }
  std::string typed() const { return edit_ ? edit_->text().toStdString() : std::string(); }

 private:
  QPointer<QLineEdit> edit_;
};

TEST(FlowsFocus, TheKeysFollowTheShownWorkspaceAndNeverAHiddenOne) {
  FlowsShell f;
  auto a = std::make_shared<TypedTerminal>();
  auto b = std::make_shared<TypedTerminal>();
  const WindowId win = f.open(f.workspace({a}, "a"));
  auto* window = f.win(win).handle.data();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  f.settle();
  f.shell->focus_active_tab(win);
  ASSERT_TRUE(a->has_focus());

  // The Connections page is shown: the hidden terminal no longer takes what is typed.
  f.flows->activate_workspace(*f.shell, win, std::nullopt);
  f.settle();
  EXPECT_FALSE(a->has_focus());
  EXPECT_EQ(QApplication::focusWidget(), window);

  // A workspace opened from there is typed into at once.
  f.flows->add_workspace(*f.shell, win, f.workspace({b}, "b"));
  f.settle();
  EXPECT_TRUE(b->has_focus());
}

// However the workspace is chosen, a click on its tab in the title bar included, what is typed
// next goes to the tab it shows: a terminal, or a restored tab waiting for Enter.
TEST(FlowsFocus, AClickOnAWorkspaceTabGivesTheKeysToTheTabItShows) {
  FlowsShell f;
  auto a = std::make_shared<TypedTerminal>();
  auto b = std::make_shared<TypedTerminal>();
  const WindowId win = f.open(f.workspace({a}, "a"));
  f.flows->add_workspace(*f.shell, win, f.workspace({b}, "b"));
  content::RestoredPlan plan;
  plan.label = "bash";
  auto waiting = content::tab::RestoredTab::create(plan);
  int starts = 0;
  auto sub = waiting->subscribe([&](const content::ContentEvent& e) {
    starts += e.get<content::ContentEvent::Restore>() != nullptr;
  });
  f.flows->add_workspace(
      *f.shell, win,
      workspace::WorkspaceView::with_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                                         content::ContentView(waiting), f.shell->environment(),
                                         f.shell->tab_factory()));
  auto* window = f.win(win).handle.data();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  f.settle();
  auto click_tab = [&](const char* name) {
    auto* tab = window->findChild<QWidget*>(name);
    ASSERT_TRUE(tab) << name;
    QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
    f.settle();
  };

  click_tab("ws-0");
  EXPECT_EQ(f.win(win).active, 0u);
  EXPECT_TRUE(a->has_focus());
  for (char c : std::string("ls")) QTest::keyClick(window->windowHandle(), c);
  EXPECT_EQ(a->typed(), "ls");

  click_tab("ws-1");
  EXPECT_TRUE(b->has_focus());
  EXPECT_FALSE(a->has_focus());

  click_tab("ws-2");
  ASSERT_EQ(f.win(win).active, 2u);
  QTest::keyClick(window->windowHandle(), Qt::Key_Return);
  f.settle();
  EXPECT_EQ(starts, 1) << "Enter starts the restored tab";
  EXPECT_EQ(b->typed(), "");
}

}  // namespace
}  // namespace tarnwick::app::testing
