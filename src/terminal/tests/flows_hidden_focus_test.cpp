// Text a script types goes where it is sent; the keys stay where the user types: with the tab
// shown in front, or in the dialog open over it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "flows_fixture.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/tests/typed_terminal.hpp"

namespace tarnwick::app::testing {
namespace {

namespace effect = extensions::bridge::effect;
using Typed = std::shared_ptr<TypedTerminal>;

// A window whose workspace "a" (a server's terminal a) was shown once and is now behind
// workspace "b", whose terminal b holds the keys.
struct Behind {
  FlowsShell f;
  Typed a = std::make_shared<TypedTerminal>(), b = std::make_shared<TypedTerminal>();
  WindowId win = 0;

  std::unique_ptr<workspace::WorkspaceView> server_workspace(const Typed& t, std::uint64_t id) {
    auto view = workspace::WorkspaceView::with_tab(workspace::testing::saved(id, "10.0.0.9"),
                                                   model::TabKind::Terminal, t,
                                                   f.shell->environment(), f.shell->tab_factory());
    view->set_viewport(1200, 800);
    return view;
  }
  Behind() {
    win = f.open(server_workspace(a, 1));
    auto* window = f.win(win).handle.data();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    f.settle();
    f.flows->add_workspace(*f.shell, win, server_workspace(b, 2));
    f.settle();
    EXPECT_TRUE(b->has_focus());
  }
  workspace::WorkspaceView& hidden() { return *f.win(win).workspaces[0].view; }
  workspace::WorkspaceView& shown() { return *f.win(win).workspaces[1].view; }
  // A script started in that workspace types a command into its terminal.
  void script_types(const workspace::WorkspaceView& in) {
    config::extensions::Manifest m;
    m.id = m.name = "typist";
    auto answer = f.shell->script_effect(m, effect::Send{"uptime", true, std::nullopt}, in.id(),
                                         win, false, std::nullopt);
    EXPECT_FALSE(answer) << "the send was refused";
    f.settle();
  }
};

TEST(FlowsHiddenFocus, AScriptTypingIntoAHiddenWorkspaceLeavesTheKeysWithTheShownTab) {
  Behind s;
  s.script_types(s.hidden());
  EXPECT_EQ(s.a->sent.size(), 1u);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus) << "the keys go nowhere";
  QTest::keyClicks(focus, "pwd");
  EXPECT_EQ(s.b->typed(), "pwd");
  EXPECT_EQ(s.a->typed(), "") << "typed into the hidden server";

  // Shown at last, the workspace gives the keys to its terminal.
  s.f.flows->activate_workspace(*s.f.shell, s.win, 0);
  s.f.settle();
  EXPECT_TRUE(s.a->has_focus());
}

// A password typed into a prompt must not end in the terminal a script just typed into.
TEST(FlowsHiddenFocus, AScriptTypingUnderADialogLeavesItTheKeys) {
  Behind s;
  s.f.shell->confirm(s.win, dialogs::Confirm("Go on?"),
                     [](Shell&, const dialogs::ConfirmEvent&, WindowId) {});
  s.f.settle();
  auto* stack = s.f.shell->find_stack(s.win);
  ASSERT_TRUE(stack && stack->layer());
  auto in_dialog = [&] {
    QWidget* held = QApplication::focusWidget();
    return held && (held == stack->layer() || stack->layer()->isAncestorOf(held));
  };
  ASSERT_TRUE(in_dialog());

  s.script_types(s.shown());
  EXPECT_EQ(s.b->sent.size(), 1u);
  EXPECT_TRUE(in_dialog());
  EXPECT_FALSE(s.b->has_focus());

  // Answered, the dialog hands the keys back to the tab in front.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  s.f.settle();
  EXPECT_TRUE(stack->empty());
  EXPECT_TRUE(s.b->has_focus());
}

}  // namespace
}  // namespace tarnwick::app::testing
