// Where the keys go when the window shows another body: always to something the user sees.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "flows_fixture.hpp"
#include "terminal/content/tab/restored_tab.hpp"
#include "terminal/tests/typed_terminal.hpp"

namespace tarnwick::app::testing {
namespace {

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

// However a tab comes to be shown because another went, what is typed next goes to it: the
// keys are never left with a widget that went, or with the bare window.
TEST(FlowsFocus, TheTabShownAfterAnotherWentGetsTheKeys) {
  // Workspace "a" holds a, workspace "b" (in front, with the keys) holds b; c is put where a
  // case needs a third tab.
  struct Terms {
    std::shared_ptr<TypedTerminal> a, b, c;
  };
  using Act = std::function<TypedTerminal*(FlowsShell&, WindowId, Terms&)>;
  auto tab_of = [](workspace::WorkspaceView& v, const TypedTerminal& t) {
    for (const auto& [id, _] : v.model().tabs)
      if (v.content_of<TypedTerminal>(id).get() == &t) return id;
    ADD_FAILURE() << "no such tab";
    return workspace::TabId{};
  };
  auto add_c = [](FlowsShell& f, WindowId win, Terms& t, std::optional<workspace::Place> at) {
    auto* v = f.win(win).active_view();
    const auto& m = v->model();
    auto place = at ? *at : workspace::Place::pane(m.pages[m.active].id, *m.focus);
    EXPECT_FALSE(v->add_tab(model::Machine::this_computer(), model::TabKind::Terminal, t.c, place));
    f.settle();
    EXPECT_TRUE(t.c->has_focus());
    return v;
  };
  const std::pair<const char*, Act> cases[] = {
      {"a workspace closed with its \u00d7",
       [](FlowsShell& f, WindowId win, Terms& t) {
         auto* close = f.win(win).handle->findChild<QWidget*>("ws-close-1");
         EXPECT_TRUE(close);
         if (close) QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
         return t.a.get();
       }},
      {"the last tab of a workspace closed",
       [&](FlowsShell& f, WindowId win, Terms& t) {
         auto* v = f.win(win).active_view();
         v->request_close_tab(tab_of(*v, *t.b));
         return t.a.get();
       }},
      {"a tab closed beside another in its pane",
       [&](FlowsShell& f, WindowId win, Terms& t) {
         auto* v = add_c(f, win, t, std::nullopt);
         v->request_close_tab(tab_of(*v, *t.c));
         return t.b.get();
       }},
      {"a pane closed with its last tab",
       [&](FlowsShell& f, WindowId win, Terms& t) {
         auto* v = add_c(f, win, t, workspace::Place::right_column());
         v->request_close_tab(tab_of(*v, *t.c));
         return t.b.get();
       }},
      {"a page closed",
       [&](FlowsShell& f, WindowId win, Terms& t) {
         f.win(win).active_view()->new_page();
         f.settle();
         auto* v = add_c(f, win, t, std::nullopt);
         v->close_page(1);
         return t.b.get();
       }},
      {"a tab moved to a window of its own",
       [&](FlowsShell& f, WindowId win, Terms& t) {
         auto* v = add_c(f, win, t, std::nullopt);
         f.flows->move_to_new_window(*f.shell, *v, tab_of(*v, *t.c), std::nullopt);
         f.settle();
         // The user comes back to the window the tab left.
         f.win(win).handle->activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(f.win(win).handle.data()));
         return t.b.get();
       }},
  };
  for (const auto& [name, act] : cases) {
    SCOPED_TRACE(name);
    FlowsShell f;
    Terms t{std::make_shared<TypedTerminal>(), std::make_shared<TypedTerminal>(),
            std::make_shared<TypedTerminal>()};
    const WindowId win = f.open(f.workspace({t.a}, "a"));
    f.flows->add_workspace(*f.shell, win, f.workspace({t.b}, "b"));
    auto* window = f.win(win).handle.data();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    f.settle();
    ASSERT_TRUE(t.b->has_focus());
    TypedTerminal* shown = act(f, win, t);
    f.settle();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "the keys go nowhere";
    QTest::keyClicks(focus, "pwd");
    EXPECT_EQ(shown->typed(), "pwd");
  }
}

// A tab or page chosen by its command is typed into at once, though its widgets are shown only
// after the choice.
TEST(FlowsFocus, TheTabAStepShowsGetsTheKeys) {
  using Cmd = workspace::Cmd;
  struct Case {
    const char* name;
    bool second_page;  // c on a page of its own, shown before the step
    Cmd step;
  };
  const Case cases[] = {
      {"the next tab", false, Cmd::NextTab},
      {"the next page", true, Cmd::NextPage},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    FlowsShell f;
    auto a = std::make_shared<TypedTerminal>(), b = std::make_shared<TypedTerminal>();
    auto c = std::make_shared<TypedTerminal>();
    const WindowId win = f.open(f.workspace({a, b}, "ws"));
    auto* window = f.win(win).handle.data();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    f.settle();
    auto& v = *f.win(win).active_view();
    TypedTerminal* held = b.get();
    if (k.second_page) {
      v.new_page();
      const auto& m = v.model();
      EXPECT_FALSE(v.add_tab(model::Machine::this_computer(), model::TabKind::Terminal, c,
                             workspace::Place::pane(m.pages[m.active].id, *m.focus)));
      f.settle();
      held = c.get();
    }
    ASSERT_TRUE(held->has_focus());

    ASSERT_TRUE(v.run_command(k.step));
    f.settle();
    TypedTerminal* shown = k.second_page ? b.get() : a.get();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "the keys go nowhere";
    QTest::keyClicks(focus, "pwd");
    EXPECT_EQ(shown->typed(), "pwd");
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
