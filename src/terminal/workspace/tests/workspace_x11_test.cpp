// A tab dragged with the real pointer on an X server (Xvfb in CI, through xdotool) lands in a
// new split. Runs only on the xcb platform; ctest starts it under xvfb-run.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

#include "terminal/workspace/tests/workspace_screen.hpp"
#include "terminal/workspace/tests/x11_pointer.hpp"

namespace tarnwick::workspace::testing {
namespace {

using tarnwick::testing::x11::xdotool;
using tarnwick::testing::x11::xy;

TEST(WorkspaceOnX11, RealPointerDragSplitsPane) {
  if (auto why = tarnwick::testing::x11::missing()) GTEST_SKIP() << *why;
  Screen s;
  s.window->move(0, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(s.window.get()));
  s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  TabId tb = s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  s.settle();
  auto* strip = s.pane(0).strip();
  QPoint grab = strip->mapToGlobal(strip->tab_slots()[1].body.center().toPoint());
  auto* pane = s.grid().pane(PaneId{0});
  QPoint target = pane->mapToGlobal(QPoint(pane->width() - 12, pane->height() * 2 / 3));

  // Each step waits for what the previous one should have caused; the drag runs its own event
  // loop, so the steps are driven from a timer that keeps running inside it.
  using Step = tarnwick::testing::x11::Step;
  auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
  std::vector<Step> steps{
      {[&] { xdotool(QStringList{"mousemove"} + xy(grab)); },
       [&] { return near(QCursor::pos(), grab); }},
      {[&] {
         xdotool({"mousedown", "1"});
       },
       [&] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); }},
      {[&] { xdotool(QStringList{"mousemove"} + xy(grab + QPoint(30, 10))); },
       [&] { return WorkspaceWidget::drag_in_progress(); }},
      {[&] { xdotool(QStringList{"mousemove"} + xy(target - QPoint(20, 0))); },
       [&] { return s.view().drop_target().has_value(); }},
      {[&] { xdotool(QStringList{"mousemove"} + xy(target)); },
       [&] {
         auto& t = s.view().drop_target();
         auto* e = t ? std::get_if<layout::drop::Edge>(&*t) : nullptr;
         return e && e->edge == layout::Edge::Right && e->allowed;
       }},
      {[&] {
         xdotool({"mouseup", "1"});
       },
       [&] { return s.view().model().visible().panes().size() == 2; }},
  };
  const std::size_t next = tarnwick::testing::x11::run(steps);
  const bool finished = next == steps.size();
  ASSERT_TRUE(finished) << "stopped at step " << next;
  auto panes = s.view().model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[1]->tabs, std::vector<TabId>{tb});
  s.settle();
  EXPECT_EQ(s.grid().panes().size(), 2u);
}

}  // namespace
}  // namespace tarnwick::workspace::testing
