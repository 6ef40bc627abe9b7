// Tab drags: the drop target a pointer position stands for, drops delivered as synthetic drag
// events within a window and from another window, and what a release outside does.

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QTest>

#include "terminal/workspace/drag_mime.hpp"
#include "terminal/workspace/tests/workspace_screen.hpp"

namespace tarnwick::workspace::testing {
namespace {

namespace drop = layout::drop;

TEST(EdgeZone, BandsAndTies) {
  using layout::Edge;
  struct Case {
    layout::Rect r;
    float x, y;
    std::optional<Edge> want;
  };
  const Case cases[] = {
      {{0, 0, 200, 200}, 49, 100, Edge::Left},    // a 200 px body has 50 px bands
      {{0, 0, 200, 200}, 51, 100, std::nullopt},  // just inside the middle
      {{0, 0, 100, 100}, 50, 61, Edge::Down},     // 40 px at least
      {{0, 0, 100, 100}, 50, 59, std::nullopt},
      {{0, 0, 200, 200}, 0, 0, Edge::Left},  // the corner: Left before Up
      {{10, 10, 200, 200}, 205, 100, Edge::Right},
      {{0, 0, 200, 200}, -5, 100, Edge::Left},  // outside counts as the nearest side
  };
  for (const auto& c : cases) EXPECT_EQ(edge_zone(c.r, c.x, c.y), c.want) << c.x << "," << c.y;
}

struct Dragging {
  Screen& s;
  TabMime mime;
  Dragging(Screen& screen, const DraggedTab& d) : s(screen), mime(d) {
    QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.ws, &enter);
  }
  void move(QPoint at) {
    QDragMoveEvent e(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.ws, &e);
    s.settle();
  }
  bool drop(QPoint at) {
    move(at);
    QDropEvent e(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.ws, &e);
    s.settle();
    return e.isAccepted();
  }
};

// A point of pane `id` in body coordinates: fractions of its width and height.
QPoint in_pane(Screen& s, std::uint64_t id, double fx, double fy) {
  auto* p = s.grid().pane(PaneId{id});
  return p->mapTo(s.ws,
                  QPoint(static_cast<int>(p->width() * fx), static_cast<int>(p->height() * fy)));
}

TEST(TabDrops, EdgesTabBarsAndTheNewPageButton) {
  Screen s;
  auto a = std::make_shared<ShownTerminal>();
  auto b = std::make_shared<ShownTerminal>();
  TabId ta = s.add(a, Machine::this_computer());
  TabId tb = s.add(b, Machine::this_computer());
  auto& v = s.view();

  // The right edge of the only pane: a split is offered and the drop makes it.
  {
    Dragging d(s, *v.dragged(tb));
    d.move(in_pane(s, 0, 0.97, 0.6));
    ASSERT_TRUE(v.drop_target().has_value());
    auto* e = std::get_if<drop::Edge>(&*v.drop_target());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->edge, layout::Edge::Right);
    EXPECT_TRUE(e->allowed);
    EXPECT_EQ(v.dragging(), tb);
    EXPECT_TRUE(d.drop(in_pane(s, 0, 0.97, 0.6)));
  }
  auto panes = v.model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[1]->tabs, std::vector<TabId>{tb});
  EXPECT_EQ(v.model().focus, panes[1]->id);
  EXPECT_FALSE(v.dragging().has_value());
  EXPECT_FALSE(v.drop_target().has_value());
  ASSERT_EQ(s.grid().panes().size(), 2u);
  EXPECT_EQ(b->widget->parentWidget(), s.grid().pane(panes[1]->id)->content_host());

  // The middle of a pane is no target; the only tab of a pane on its own edge is refused.
  {
    Dragging d(s, *v.dragged(tb));
    d.move(in_pane(s, panes[1]->id.value, 0.5, 0.5));
    ASSERT_TRUE(std::holds_alternative<drop::Pane>(*v.drop_target()));
    d.move(in_pane(s, panes[1]->id.value, 0.5, 0.98));
    auto* e = std::get_if<drop::Edge>(&*v.drop_target());
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->allowed);
    d.drop(in_pane(s, panes[1]->id.value, 0.5, 0.98));
  }
  EXPECT_EQ(v.model().visible().panes().size(), 2u);

  // The first pane's tab bar, right of its only tab: joined there at index 1.
  {
    Dragging d(s, *v.dragged(tb));
    QPoint bar = in_pane(s, panes[0]->id.value, 0.8, 0.0) + QPoint(0, 20);
    d.move(bar);
    auto* t = std::get_if<drop::TabBar>(&*v.drop_target());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pane, panes[0]->id);
    EXPECT_EQ(t->index, 1u);
    d.drop(bar);
  }
  ASSERT_EQ(v.model().visible().panes().size(), 1u);
  EXPECT_EQ(v.model().visible().panes()[0]->tabs, (std::vector<TabId>{ta, tb}));

  // The new-page button: the tab goes to a new page, which is shown.
  {
    Dragging d(s, *v.dragged(ta));
    QPoint button = s.ws->page_bar()->new_page_button().center().toPoint();
    d.move(button);
    EXPECT_TRUE(std::holds_alternative<drop::NewPageButton>(*v.drop_target()));
    d.drop(button);
  }
  ASSERT_EQ(v.model().pages.size(), 2u);
  EXPECT_EQ(v.model().active, 1u);
  EXPECT_EQ(v.model().visible().panes()[0]->tabs, std::vector<TabId>{ta});
  EXPECT_TRUE(a->widget->isVisible());
  EXPECT_FALSE(b->widget->isVisible());
}

TEST(TabDrops, PageButtonsSwitchOnlyAfterTheDelay) {
  Screen s;
  TabId ta = s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  s.view().new_page();
  s.settle();
  s.view().switch_page(0);
  s.settle();
  auto& v = s.view();
  Dragging d(s, *v.dragged(ta));
  QPoint other = s.ws->page_bar()->pages()[1].button.center().toPoint();
  d.move(other);
  ASSERT_TRUE(std::holds_alternative<drop::PageButton>(*v.drop_target()));
  EXPECT_EQ(v.model().active, 0u);
  // The switch waits for its timer; moving on before it fires leaves the page as it is.
  v.page_switch_due(1, false);
  EXPECT_EQ(v.model().active, 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return v.model().active == 1u; }, 3000));
  EXPECT_FALSE(v.drop_target().has_value());
  // Dropped on the page it switched to: it leaves its start page for this one.
  QPoint here = in_pane(s, 0, 0.5, 0.0) + QPoint(0, 20);
  d.drop(here);
  EXPECT_EQ(v.model().visible().panes()[0]->tabs, std::vector<TabId>{ta});
  EXPECT_TRUE(v.model().pages[0].page.panes()[0]->tabs.empty());
}

TEST(TabDrops, FromAnotherWindowAndReleasedOutside) {
  Screen from;
  Screen to;
  auto moving = std::make_shared<ShownTerminal>();
  TabId tm = from.add(moving, Machine::this_computer());
  from.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  to.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  {
    Dragging d(to, *from.view().dragged(tm));
    d.move(in_pane(to, 0, 0.02, 0.6));
    auto* e = std::get_if<drop::Edge>(&*to.view().drop_target());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->edge, layout::Edge::Left);
    // A foreign drag never marks a tab of this workspace as dragged.
    EXPECT_FALSE(to.view().dragging().has_value());
    EXPECT_TRUE(to.of<WorkspaceEvent::DragOutside>().empty());
    d.drop(in_pane(to, 0, 0.02, 0.6));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return to.view().model().tabs.size() == 2; }, 3000));
  EXPECT_FALSE(from.view().model().tabs.contains(tm));
  auto panes = to.view().model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  to.settle();
  EXPECT_EQ(moving->widget->parentWidget(), to.grid().pane(panes[0]->id)->content_host());

  // Released outside every window: a new window is asked for, unless it is the only tab of
  // its window's only workspace.
  struct Case {
    bool alone;
    std::size_t tabs;
    bool may_open;
  };
  for (const auto& c : {Case{true, 1, false}, Case{true, 2, true}, Case{false, 1, true}}) {
    Screen s;
    TabId t = s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
    for (std::size_t i = 1; i < c.tabs; ++i)
      s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
    s.view().set_home(Home{1, c.alone});
    auto d = *s.view().dragged(t);
    s.view().on_tab_drag_move(d, Point{-20, 40}, Point{500, 500});
    ASSERT_EQ(s.of<WorkspaceEvent::DragOutside>().size(), 1u);
    s.view().on_tab_release_outside(Point{-20, 40}, Point{500, 500}, true);
    auto out = s.of<WorkspaceEvent::DropOutside>();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].tab, t);
    EXPECT_EQ(out[0].may_open_window, c.may_open);
    EXPECT_FALSE(s.view().dragging().has_value());
  }
}

TEST(TabDrops, EscapeCancelsAndStaleFeedbackIsCleared) {
  Screen s;
  TabId ta = s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  auto& v = s.view();
  auto d = *v.dragged(ta);
  // Outside, then back in: the shell is told both times.
  v.on_tab_drag_move(d, Point{-5, -5}, Point{0, 0});
  v.on_tab_drag_move(d, Point{200, 200}, Point{0, 0});
  auto outside = s.of<WorkspaceEvent::DragOutside>();
  ASSERT_EQ(outside.size(), 2u);
  EXPECT_TRUE(outside[0].at.has_value());
  EXPECT_FALSE(outside[1].at.has_value());
  ASSERT_TRUE(v.dragging().has_value());
  // No drag is delivered to the widget any more: the next frame drops the leftovers.
  s.settle();
  EXPECT_FALSE(v.dragging().has_value());
  EXPECT_FALSE(v.drop_target().has_value());
  {
    Dragging drag(s, d);
    drag.move(in_pane(s, 0, 0.5, 0.5));
    ASSERT_TRUE(v.drop_target().has_value());
    QTest::keyClick(s.ws->status_bar(), Qt::Key_Escape);
    EXPECT_FALSE(v.drop_target().has_value());
    EXPECT_FALSE(v.dragging().has_value());
  }
}

}  // namespace
}  // namespace tarnwick::workspace::testing
