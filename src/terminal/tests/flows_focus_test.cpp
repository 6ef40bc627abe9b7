// Where the keys go when the window shows another body: always to something the user sees.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "flows_fixture.hpp"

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

}  // namespace
}  // namespace tarnwick::app::testing
