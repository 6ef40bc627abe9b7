#include <gtest/gtest.h>

#include "flows_fixture.hpp"
#include "terminal/workspace/workspace_widget.hpp"

namespace tarnwick::app::testing {
namespace {

using commands::Keystroke;
using workspace::WorkspaceEvent;

std::string active_title(FlowsShell& f, WindowId win) {
  auto* v = f.win(win).active_view();
  return v ? v->model().title : "(centre)";
}

TEST(FlowsWorkspaces, SteppingWrapsAndComesFromTheCentre) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  EXPECT_FALSE(f.flows->step_workspace(*f.shell, win, 1));  // one workspace: the key goes on
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "b"));
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "c"));
  f.shell->set_active(win, 1);

  struct Step {
    int step;
    std::string want;
  } steps[] = {{1, "c"}, {1, "a"}, {-1, "c"}};
  for (const auto& s : steps) {
    EXPECT_TRUE(f.flows->step_workspace(*f.shell, win, s.step));
    EXPECT_EQ(active_title(f, win), s.want);
  }
  f.shell->set_active(win, std::nullopt);
  EXPECT_TRUE(f.flows->step_workspace(*f.shell, win, 1));
  EXPECT_EQ(active_title(f, win), "a");
  f.shell->set_active(win, std::nullopt);
  EXPECT_TRUE(f.flows->step_workspace(*f.shell, win, -1));
  EXPECT_EQ(active_title(f, win), "c");
  // Every workspace knows its window and whether it is alone there.
  for (const auto& open : f.win(win).workspaces) EXPECT_FALSE(open.view->model().tabs.empty());
}

TEST(FlowsWorkspaces, BoundKeysRunCommandsUnlessADialogIsUp) {
  ShellFlows::Options options;
  std::vector<std::shared_ptr<FakeTerminal>> made;
  options.local_terminal = [&](const std::optional<std::string>& profile) {
    auto t = live_terminal();
    t->profile = profile;
    made.push_back(t);
    return content::ContentView(t);
  };
  FlowsShell f(options);
  f.flows->update_setting(*f.shell, [](config::Settings& s) {
    s.keys["pane.split_right"] = *config::KeyCombo::parse("alt+shift+=");
    s.keys["workspace.next"] = *config::KeyCombo::parse("ctrl+pagedown");
    s.keys["workspace.close"] = *config::KeyCombo::parse("ctrl+shift+q");
  });
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  auto* view = f.win(win).active_view();

  // Split right: the workspace asks for a terminal of the same profile at the pane's edge.
  EXPECT_TRUE(f.flows->shortcut(*f.shell, Keystroke{"+", false, true, true}, "Alt+Shift++", win));
  f.settle();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->profile, "bash");
  EXPECT_EQ(view->model().tabs.size(), 2u);
  EXPECT_EQ(view->model().visible().panes().size(), 2u);

  // A single workspace: stepping is not handled and the key goes on to the tab.
  EXPECT_FALSE(f.flows->shortcut(*f.shell, Keystroke{"pagedown", true}, "Ctrl+PgDown", win));
  // Unbound.
  EXPECT_FALSE(f.flows->shortcut(*f.shell, Keystroke{"x", true}, "Ctrl+X", win));

  // While a question is up, the bound key belongs to it.
  f.flows->request_close_workspace(*f.shell, win, 0);
  ASSERT_TRUE(f.question(win));
  EXPECT_FALSE(f.flows->shortcut(*f.shell, Keystroke{"+", false, true, true}, "Alt+Shift++", win));
  EXPECT_EQ(made.size(), 1u);
  ASSERT_TRUE(f.answer(win, dialogs::confirm::Cancel{}));

  // The centre page shows no workspace: closing one is not handled there.
  f.shell->set_active(win, std::nullopt);
  EXPECT_FALSE(f.flows->shortcut(*f.shell, Keystroke{"q", true, false, true}, "Ctrl+Shift+Q", win));
}

TEST(FlowsWorkspaces, TabsMoveBetweenWindows) {
  FlowsShell f;
  auto moving = live_terminal();
  const auto a = f.open(f.workspace({live_terminal(), moving}, "a"));
  const auto b = f.open(f.workspace({live_terminal()}, "b"));
  auto* from = f.win(a).active_view();
  const auto tab = from->model().tabs.rbegin()->first;

  f.flows->on_workspace_event(*f.shell, *from, WorkspaceEvent::MoveToWindow{b, tab}, a);
  f.settle();
  EXPECT_EQ(from->model().tabs.size(), 1u);
  auto* to = f.win(b).active_view();
  ASSERT_EQ(to->model().tabs.size(), 2u);
  EXPECT_EQ(moving->disconnected, 0);  // the session went along, alive

  // To a window that shows its connection centre: a new workspace there holds the tab.
  f.shell->set_active(b, std::nullopt);
  const auto back = to->model().tabs.rbegin()->first;
  f.flows->on_workspace_event(*f.shell, *to, WorkspaceEvent::MoveToWindow{a, back}, b);
  f.settle();
  EXPECT_EQ(f.win(a).workspaces.size(), 1u);
  EXPECT_EQ(from->model().tabs.size(), 2u);

  // Into a new window of its own.
  const auto count = f.shell->windows().size();
  const auto last = from->model().tabs.rbegin()->first;
  f.flows->on_workspace_event(*f.shell, *from, WorkspaceEvent::MoveToNewWindow{last, std::nullopt},
                              a);
  f.settle();
  ASSERT_EQ(f.shell->windows().size(), count + 1);
  const auto& fresh = f.shell->windows().back();
  ASSERT_TRUE(fresh.active_view());
  EXPECT_EQ(fresh.active_view()->model().tabs.size(), 1u);
  EXPECT_EQ(from->model().tabs.size(), 1u);

  // A window that no longer exists takes nothing: the tab stays.
  f.flows->on_workspace_event(
      *f.shell, *from, WorkspaceEvent::MoveToWindow{999, from->model().tabs.begin()->first}, a);
  f.settle();
  EXPECT_EQ(from->model().tabs.size(), 1u);
}

// A release that reaches the shell fell where no window showed a place (places take the drop
// themselves): over another window the tab stays; outside every window it gets a window of its
// own there, unless it is the last tab of its window.
TEST(FlowsWorkspaces, ATabReleasedOutsideItsWindow) {
  struct Case {
    const char* name;
    Point at;
    bool may_open_window;
    std::size_t windows_after;
  } cases[] = {
      {"over the other window's title bar", {500, 110}, true, 2},
      {"over the other window's centre", {500, 400}, true, 2},
      {"outside every window", {5000, 5000}, true, 3},
      {"outside, the last tab of its window", {5000, 5000}, false, 2},
  };
  for (const auto& c : cases) {
    FlowsShell f;
    const auto a = f.open(f.workspace({live_terminal(), live_terminal()}, "a"));
    const auto b = f.open(f.workspace({live_terminal()}, "b"));
    if (std::string(c.name).find("centre") != std::string::npos)
      f.shell->set_active(b, std::nullopt);
    auto* from = f.win(a).active_view();
    const auto tab = from->model().tabs.rbegin()->first;
    f.flows->on_workspace_event(
        *f.shell, *from, WorkspaceEvent::DropOutside{tab, {c.at.x, c.at.y}, c.may_open_window}, a);
    f.settle();
    EXPECT_EQ(f.shell->windows().size(), c.windows_after) << c.name;
    const bool moved = c.windows_after == 3;
    EXPECT_EQ(from->model().tabs.size(), moved ? 1u : 2u) << c.name;
    if (auto* other = f.win(b).active_view()) {
      EXPECT_EQ(other->model().tabs.size(), 1u) << c.name;
    }
  }
}

// Full screen on and off again gives back the window as it was, maximised or not.
TEST(FlowsWorkspaces, FullScreenOffRestoresTheWindowsState) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  auto* w = f.win(win).handle.data();
  for (auto before : {Qt::WindowMaximized, Qt::WindowNoState}) {
    w->setWindowState(before);
    f.settle();
    EXPECT_TRUE(f.flows->run(*f.shell, commands::Cmd::Fullscreen, win));
    f.settle();
    EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(f.flows->run(*f.shell, commands::Cmd::Fullscreen, win));
    f.settle();
    EXPECT_EQ(w->windowState(), before);
  }
}

// The workspace's change notice reaches `workspace_changed`; the window's workspace widget takes
// that single notice over, so the test hands it on itself.
TEST(FlowsWorkspaces, AWorkspaceThatLosesItsLastTabGoes) {
  FlowsShell f;
  auto changed = [&](WindowId w) {
    f.flows->workspace_changed(*f.shell, w, nullptr);
    f.settle();
  };
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "b"));
  auto* b = f.win(win).active_view();
  b->close_tab(b->model().tabs.begin()->first);
  changed(win);
  ASSERT_EQ(f.win(win).workspaces.size(), 1u);
  EXPECT_EQ(active_title(f, win), "a");

  // The only workspace of the only window: the window stays on its centre.
  auto* a = f.win(win).active_view();
  a->close_tab(a->model().tabs.begin()->first);
  changed(win);
  ASSERT_TRUE(f.shell->find(win));
  EXPECT_TRUE(f.win(win).workspaces.empty());

  // With a second window, an emptied window closes.
  const auto other = f.open(f.workspace({live_terminal()}, "c"));
  auto* c = f.win(other).active_view();
  c->close_tab(c->model().tabs.begin()->first);
  changed(other);
  EXPECT_FALSE(f.shell->find(other));
  EXPECT_EQ(f.quits, 0);
}

// The same rule in the running program: the window draws its workspaces with their widgets, and
// nothing but the workspaces' own change notices reaches the flows.
TEST(FlowsWorkspaces, AnEmptiedWorkspaceClosesWhileItsWidgetDrawsIt) {
  FlowsShell f;
  auto drawn = [&](WindowId w) {
    auto& rec = f.win(w);
    return rec.active && rec.workspaces[*rec.active].widget != nullptr;
  };
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "b"));
  f.settle();
  ASSERT_TRUE(drawn(win));
  auto* b = f.win(win).active_view();
  const auto changes = b->changes();
  b->close_tab(b->model().tabs.begin()->first);
  f.settle();
  ASSERT_EQ(f.win(win).workspaces.size(), 1u);
  EXPECT_EQ(active_title(f, win), "a");
  EXPECT_TRUE(drawn(win));

  // The widget still hears every change of the workspace it draws.
  auto& a = *f.win(win).active_view();
  auto* widget = f.win(win).workspaces[0].widget.data();
  f.settle();
  a.set_title("renamed");
  EXPECT_GT(a.changes(), changes);
  EXPECT_TRUE(static_cast<workspace::WorkspaceWidget*>(widget)->refresh_pending());

  // A workspace moved (widget and all) into a second window is heard there too: emptied, it goes,
  // and its window with it, while the first window stays.
  const auto other = f.open(f.workspace({live_terminal()}, "c"));
  auto moved = f.shell->detach_workspace(win, 0);
  f.shell->attach_open(other, std::move(moved));
  f.settle();
  ASSERT_EQ(f.win(other).workspaces.size(), 2u);
  auto* m = f.win(other).active_view();
  EXPECT_EQ(m->model().title, "renamed");
  m->close_tab(m->model().tabs.begin()->first);
  f.settle();
  ASSERT_EQ(f.win(other).workspaces.size(), 1u);
  auto* c = f.win(other).active_view();
  c->close_tab(c->model().tabs.begin()->first);
  f.settle();
  EXPECT_FALSE(f.shell->find(other));
  EXPECT_TRUE(f.shell->find(win));
  EXPECT_EQ(f.quits, 0);
}

// A workspace taken out of its window and destroyed before the window draws again: the window
// lets go of the gone widget (it used to hide it through a dangling pointer) and shows the next.
TEST(FlowsWorkspaces, AWorkspaceTakenOutAndDestroyedLeavesTheWindowDrawingTheNext) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}, "a"));
  f.flows->add_workspace(*f.shell, win, f.workspace({live_terminal()}, "b"));
  f.settle();
  auto* window = f.win(win).handle.data();
  ASSERT_EQ(window->body(), f.win(win).workspaces[1].widget.data());
  { auto gone = f.shell->detach_workspace(win, 1); }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->body(), nullptr);
  window->refresh();
  f.settle();
  EXPECT_EQ(active_title(f, win), "a");
  EXPECT_EQ(window->body(), f.win(win).workspaces[0].widget.data());
  EXPECT_TRUE(window->body()->isVisible());
}

}  // namespace
}  // namespace tarnwick::app::testing
