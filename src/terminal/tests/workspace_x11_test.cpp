// A tab dragged with the real pointer on an X server (Xvfb in CI, through xdotool) lands in a
// new split. Runs only on the xcb platform; ctest starts it under xvfb-run.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

#include "terminal/tests/workspace_screen.hpp"

namespace tarnwick::workspace::testing {
namespace {

void xdotool(QStringList args) { QProcess::execute("xdotool", args); }

TEST(WorkspaceOnX11, RealPointerDragSplitsPane) {
  if (QGuiApplication::platformName() != "xcb" || qgetenv("DISPLAY").isEmpty()) {
    GTEST_SKIP() << "needs an X display and the xcb platform";
  }
  if (QProcess::execute("xdotool", {"version"}) != 0) GTEST_SKIP() << "needs xdotool";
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
  struct Step {
    std::function<void()> act;
    std::function<bool()> done;
  };
  auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
  auto xy = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
  std::vector<Step> steps{
      {[&] { xdotool(QStringList{"mousemove"} + xy(grab)); }, [&] { return near(QCursor::pos(), grab); }},
      {[&] { xdotool({"mousedown", "1"}); }, [&] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); }},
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
      {[&] { xdotool({"mouseup", "1"}); }, [&] { return s.view().model().visible().panes().size() == 2; }},
  };
  std::size_t next = 0;
  bool acted = false;
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (next >= steps.size()) return;
    if (!acted) {
      steps[next].act();
      acted = true;
    } else if (steps[next].done()) {
      ++next;
      acted = false;
    }
  });
  driver.start();
  bool finished = QTest::qWaitFor([&] { return next >= steps.size(); }, 20000);
  driver.stop();
  if (!finished) xdotool({"mouseup", "1"});
  ASSERT_TRUE(finished) << "stopped at step " << next;
  auto panes = s.view().model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[1]->tabs, std::vector<TabId>{tb});
  s.settle();
  EXPECT_EQ(s.grid().panes().size(), 2u);
}

}  // namespace
}  // namespace tarnwick::workspace::testing
