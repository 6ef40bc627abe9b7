// A tab dragged with the real pointer (xdotool on an X server) from one shell window to another:
// the other window shows where it would land, stops showing it when the pointer leaves, and
// takes the tab there on release. Runs only on the xcb platform; ctest starts it under xvfb-run.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

#include "flows_fixture.hpp"
#include "terminal/app/title_bar.hpp"
#include "terminal/workspace/tests/workspace_screen.hpp"
#include "terminal/workspace/tests/x11_pointer.hpp"
#include "terminal/workspace/widgets.hpp"
#include "terminal/workspace/workspace_widget.hpp"

namespace tarnwick::app::testing {
namespace {

using workspace::testing::ShownTerminal;

using tarnwick::testing::x11::xdotool;
using tarnwick::testing::x11::xy;
using Step = tarnwick::testing::x11::Step;

// Two shell windows, overlapping, B on top: A holds two tabs (the second one is dragged), B one.
struct TwoWindows {
  FlowsShell f;
  std::shared_ptr<ShownTerminal> moving = std::make_shared<ShownTerminal>();
  WindowId a = f.open(f.workspace({std::make_shared<ShownTerminal>(), moving}, "a"));
  WindowId b = f.open(f.workspace({std::make_shared<ShownTerminal>()}, "b"));
  AppWindow* wa = f.win(a).handle.data();
  AppWindow* wb = f.win(b).handle.data();

  // Whether both came on screen.
  bool shown() {
    wa->setGeometry(0, 0, 900, 600);
    wb->setGeometry(370, 400, 900, 600);
    wa->show();
    wb->show();
    wb->raise();
    const bool exposed = QTest::qWaitForWindowExposed(wa) && QTest::qWaitForWindowExposed(wb);
    f.settle();
    return exposed;
  }
  workspace::WorkspaceWidget* widget(WindowId w) {
    auto& rec = f.win(w);
    return static_cast<workspace::WorkspaceWidget*>(rec.workspaces[*rec.active].widget.data());
  }
};

bool near(QPoint p, QPoint q) { return (p - q).manhattanLength() <= 2; }
std::function<void()> move_to(QPoint p) {
  return [p] { xdotool(QStringList{"mousemove"} + xy(p)); };
}
// The pointer takes the tab at `grab` and starts dragging it.
std::vector<Step> drag_from(QPoint grab) {
  return {
      {move_to(grab), [grab] { return near(QCursor::pos(), grab); }},
      {[] {
         xdotool({"mousedown", "1"});
       },
       [] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); }},
      {move_to(grab + QPoint(30, 10)),
       [] { return workspace::WorkspaceWidget::drag_in_progress(); }},
  };
}

TEST(ShellOnX11, ATabDraggedOntoAnotherWindowShowsItsPlaceThereAndLandsThere) {
  if (auto why = tarnwick::testing::x11::missing()) GTEST_SKIP() << *why;
  TwoWindows s;
  auto& f = s.f;
  // B's lower right part, above A, is where the tab goes.
  ASSERT_TRUE(s.shown());
  auto* wb = s.wb;
  auto* from = s.widget(s.a);
  auto* to = s.widget(s.b);
  ASSERT_TRUE(from && to);
  from->refresh();
  to->refresh();
  auto& va = from->view();
  auto& vb = to->view();
  const auto tab = va.model().tabs.rbegin()->first;

  auto* strip = from->grid()->panes().begin()->second->strip();
  ASSERT_EQ(strip->tab_slots().size(), 2u);
  const QPoint grab = strip->mapToGlobal(strip->tab_slots()[1].body.center().toPoint());
  auto* pane = to->grid()->panes().begin()->second;
  const QPoint edge = pane->mapToGlobal(QPoint(pane->width() - 12, pane->height() * 2 / 3));
  const QPoint over_a = from->grid()->mapToGlobal(QPoint(200, 200));
  ASSERT_FALSE(wb->frameGeometry().contains(over_a));

  auto right_edge = [&] {
    auto& t = vb.drop_target();
    auto* e = t ? std::get_if<layout::drop::Edge>(&*t) : nullptr;
    return e && e->edge == layout::Edge::Right && e->allowed;
  };
  std::vector<Step> steps = drag_from(grab);
  steps.insert(steps.end(),
               {
                   {move_to(edge - QPoint(40, 0)), [&] { return vb.drop_target().has_value(); }},
                   {move_to(edge), right_edge},
                   // Back over the first window: the second one shows nothing any more.
                   {move_to(over_a), [&] { return !vb.drop_target().has_value(); }},
                   {move_to(edge - QPoint(40, 0)), [&] { return vb.drop_target().has_value(); }},
                   {move_to(edge), right_edge},
                   {[] {
                      xdotool({"mouseup", "1"});
                    },
                    [&] { return vb.model().visible().panes().size() == 2; }},
               });
  const std::size_t next = tarnwick::testing::x11::run(steps);
  const bool finished = next == steps.size();
  ASSERT_TRUE(finished) << "stopped at step " << next;
  f.settle();
  EXPECT_EQ(va.model().tabs.size(), 1u);
  EXPECT_FALSE(va.model().tabs.contains(tab));
  ASSERT_EQ(vb.model().tabs.size(), 2u);
  EXPECT_EQ(s.moving->disconnected, 0);  // the session went along
  EXPECT_FALSE(vb.drop_target());
  EXPECT_FALSE(va.drop_target());
  EXPECT_EQ(f.shell->windows().size(), 2u);
}

// Released over the other window's title bar, where no place shows, the tab stays where it was:
// no window takes it and none opens for it.
TEST(ShellOnX11, ATabReleasedOverAnotherWindowsTitleBarStays) {
  if (auto why = tarnwick::testing::x11::missing()) GTEST_SKIP() << *why;
  TwoWindows s;
  auto& f = s.f;
  ASSERT_TRUE(s.shown());
  auto* wb = s.wb;
  auto* from = s.widget(s.a);
  ASSERT_TRUE(from);
  from->refresh();
  auto& va = from->view();
  auto* strip = from->grid()->panes().begin()->second->strip();
  ASSERT_EQ(strip->tab_slots().size(), 2u);
  const QPoint grab = strip->mapToGlobal(strip->tab_slots()[1].body.center().toPoint());
  auto* bar = wb->title_bar()->findChild<QWidget*>("titlebar-drag");
  ASSERT_TRUE(bar);
  const QPoint over_bar = bar->mapToGlobal(bar->rect().center());

  std::vector<Step> steps = drag_from(grab);
  steps.insert(steps.end(), {
                                {move_to(over_bar), [&] { return near(QCursor::pos(), over_bar); }},
                                {[] {
                                   xdotool({"mouseup", "1"});
                                 },
                                 [] { return !workspace::WorkspaceWidget::drag_in_progress(); }},
                            });
  const std::size_t next = tarnwick::testing::x11::run(steps);
  ASSERT_EQ(next, steps.size()) << "stopped at step " << next;
  f.settle();
  EXPECT_EQ(va.model().tabs.size(), 2u);
  EXPECT_EQ(f.win(s.b).active_view()->model().tabs.size(), 1u);
  EXPECT_EQ(f.shell->windows().size(), 2u);
  EXPECT_EQ(s.moving->disconnected, 0);
}

}  // namespace
}  // namespace tarnwick::app::testing
