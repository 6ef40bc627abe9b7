// The workspace body on widgets: where its pieces are, what clicks and keys do, dividers,
// rails, the page bar and the status bar.

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "terminal/ui/menu.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/drag_mime.hpp"
#include "terminal/workspace/tests/workspace_screen.hpp"

namespace tarnwick::workspace::testing {
namespace {

using widgets::PaneView;

TEST(BodyGeometry, PiecesAndPageArea) {
  struct Case {
    bool mini, left, right;
    float w, h;
    layout::Rect panes;
  };
  const Case cases[] = {
      {false, true, true, 1000, 660, {45, 39, 910, 594}},
      {false, false, true, 1000, 660, {0, 39, 955, 594}},
      {true, false, false, 1000, 700, {0, 0, 1000, 700}},
      {true, true, true, 1000, 700, {45, 0, 910, 700}},
      {false, true, true, 60, 40, {45, 39, 0, 0}},
  };
  for (const auto& c : cases) {
    auto r = body::rects(c.w, c.h, c.mini, c.left, c.right);
    EXPECT_EQ(r.panes, c.panes) << c.mini << c.left << c.right << c.w;
    EXPECT_EQ(r.page_bar.has_value(), !c.mini);
    EXPECT_EQ(r.status.has_value(), !c.mini);
    EXPECT_EQ(r.left_rail.has_value(), c.left);
    if (r.status && c.h >= 66) {
      EXPECT_EQ(r.status->y + r.status->height, c.h);
    }
  }
}

TEST(BodyGeometry, InsetsGripsFramesAndPictures) {
  using config::settings::Align;
  using config::settings::Fit;
  // Mini mode with corner reserves (40, 120): only panes at the top get them.
  std::pair<float, float> reserves{40, 120};
  EXPECT_EQ(body::strip_insets({0, 0, 1000, 300}, 1000, reserves).left, 40);
  EXPECT_EQ(body::strip_insets({0, 0, 1000, 300}, 1000, reserves).right, 124);
  EXPECT_TRUE(body::strip_insets({0, 0, 1000, 300}, 1000, reserves).drag_area);
  EXPECT_FALSE(body::strip_insets({0, 301, 1000, 300}, 1000, reserves).drag_area);
  EXPECT_EQ(body::strip_insets({0, 0, 1000, 300}, 1000, std::nullopt).right, 4);

  layout::Divider column{{}, 0, {300, 0, 1, 500}, layout::Axis::Row};
  EXPECT_EQ(body::divider_grip(column), (layout::Rect{297, 0, 7, 500}));
  layout::Divider row{{}, 0, {0, 200, 800, 1}, layout::Axis::Column};
  EXPECT_EQ(body::divider_grip(row), (layout::Rect{0, 197, 800, 7}));
  EXPECT_EQ(body::focus_frame({10, 0, 400, 300}, true), (layout::Rect{10, 36, 400, 264}));
  EXPECT_EQ(body::focus_frame({10, 0, 400, 300}, false), (layout::Rect{10, 0, 400, 300}));

  struct Pic {
    Fit fit;
    Align align;
    float w, h;
    layout::Rect want;
  };
  const Pic pics[] = {
      {Fit::Stretch, Align::BottomRight, 50, 50, {0, 0, 800, 600}},
      {Fit::Original, Align::Center, 1000, 800, {-100, -100, 1000, 800}},
      {Fit::Cover, Align::TopLeft, 400, 400, {0, 0, 800, 800}},
      {Fit::Contain, Align::Bottom, 400, 400, {100, 0, 600, 600}},
      {Fit::Original, Align::BottomRight, 0, 0, {799, 599, 1, 1}},
  };
  for (const auto& p : pics) EXPECT_EQ(body::picture(p.fit, p.align, p.w, p.h, 800, 600), p.want);
}

// Two terminals side by side: the first in the page's pane, the second split off to its right
// (and focused). Left first.
std::pair<std::shared_ptr<ShownTerminal>, std::shared_ptr<ShownTerminal>> side_by_side(Screen& s) {
  auto left = std::make_shared<ShownTerminal>();
  auto right = std::make_shared<ShownTerminal>();
  s.add(left, Machine::this_computer());
  s.add(right, Machine::this_computer(), TabKind::Terminal,
        Place::edge(s.page_id(), PaneId{0}, layout::Edge::Right));
  return {left, right};
}

TEST(WorkspaceWidgetGeometry, PanesDividersAndFrameFollowTheLayout) {
  Screen s;
  auto [a, b] = side_by_side(s);
  auto area = s.view().page_area();
  EXPECT_EQ(area, (layout::Rect{0, 0, 910, 594}));
  EXPECT_EQ(s.grid().geometry(), QRect(45, 39, 910, 594));
  auto laid = s.view().model().visible().layout(area);
  ASSERT_EQ(laid.panes.size(), 2u);
  ASSERT_EQ(s.grid().panes().size(), 2u);
  for (const auto& [id, r] : laid.panes) EXPECT_EQ(s.grid().pane(id)->geometry(), qr(r));
  ASSERT_EQ(s.grid().dividers().size(), 1u);
  EXPECT_EQ(s.grid().dividers()[0]->geometry(), qr(body::divider_grip(laid.dividers[0])));
  EXPECT_EQ(s.grid().dividers()[0]->cursor().shape(), Qt::SizeHorCursor);
  // The focused pane is framed; each content fills its pane below the strip and its line.
  ASSERT_TRUE(s.grid().overlay()->frame.has_value());
  auto focused = *s.view().model().focus;
  for (const auto& [id, r] : laid.panes) {
    if (id == focused) {
      EXPECT_EQ(*s.grid().overlay()->frame, r);
    }
  }
  auto& second = *s.grid().pane(laid.panes[1].first);
  EXPECT_EQ(b->widget->parentWidget(), second.content_host());
  EXPECT_EQ(b->widget->geometry(),
            QRect(0, 0, static_cast<int>(laid.panes[1].second.width) - 2,
                  static_cast<int>(laid.panes[1].second.height) - 1 - 37 - 1));
  EXPECT_TRUE(b->widget->isVisible());
  EXPECT_EQ(s.ws->page_bar()->geometry(), QRect(0, 0, 1000, 38));
  EXPECT_EQ(s.ws->status_bar()->geometry(), QRect(0, 634, 1000, 26));
  EXPECT_EQ(s.ws->rail(rail::Side::Left)->geometry(), QRect(0, 39, 45, 594));
  EXPECT_EQ(s.ws->rail(rail::Side::Right)->geometry(), QRect(955, 39, 45, 594));

  // Mini mode: no bars, no frame around a single pane, and the strip holds a window-moving area.
  Screen m(QSize(800, 500));
  m.view().set_mini(std::pair<float, float>{40, 120});
  m.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  EXPECT_FALSE(m.ws->page_bar()->isVisible());
  EXPECT_FALSE(m.ws->status_bar()->isVisible());
  EXPECT_EQ(m.grid().geometry(), QRect(45, 0, 710, 500));
  EXPECT_FALSE(m.grid().overlay()->frame.has_value());
  EXPECT_TRUE(m.pane(0).strip()->drag_area().has_value());
}

// Counts the paints a widget gets.
class Paints : public QObject {
 public:
  explicit Paints(QWidget* w) { w->installEventFilter(this); }
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++n;
    return false;
  }
};

// The focus frame lies over the panes: a pane's own repaints (a terminal's output) leave it
// alone; it repaints when it moves.
TEST(WorkspaceWidgetGeometry, FrameRepaintsOnlyWhenItChanges) {
  Screen s;
  auto [a, b] = side_by_side(s);
  auto panes = s.view().model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  PaneId left = panes[0]->id, right = panes[1]->id;
  auto* overlay = s.grid().overlay();
  Paints paints(overlay);
  s.settle();
  paints.n = 0;
  for (int i = 0; i < 3; ++i) {
    a->widget->update();
    b->widget->update();
    QApplication::processEvents();
  }
  EXPECT_EQ(paints.n, 0);
  ASSERT_EQ(s.view().model().focus, right);
  QTest::mouseClick(s.pane(left.value).content_host()->childAt(10, 10), Qt::LeftButton, {},
                    QPoint(10, 10));
  s.settle();
  ASSERT_EQ(s.view().model().focus, left);
  EXPECT_GT(paints.n, 0);
  ASSERT_TRUE(overlay->frame.has_value());
  EXPECT_EQ(*overlay->frame,
            s.view().model().visible().layout(s.view().page_area()).panes[0].second);
  // What it covers is the frame's line.
  const QRect frame = qr(*overlay->frame);
  EXPECT_TRUE(overlay->mask().contains(frame.topLeft()));
  EXPECT_TRUE(overlay->mask().contains(frame.bottomRight()));
  EXPECT_FALSE(overlay->mask().contains(frame.center()));
  EXPECT_FALSE(overlay->mask().contains(frame.topLeft() + QPoint(1, 1)));
}

TEST(WorkspaceWidgetContents, HiddenTabsAndPagesKeepTheirWidgetsAlive) {
  Screen s;
  auto a = std::make_shared<ShownTerminal>();
  auto b = std::make_shared<ShownTerminal>();
  s.add(a, Machine::this_computer());
  TabId tb = s.add(b, Machine::this_computer());
  EXPECT_EQ(a->widget->parentWidget(), s.ws->stash());
  EXPECT_FALSE(a->widget->isVisible());
  EXPECT_TRUE(b->widget->isVisible());
  s.view().new_page();
  s.settle();
  EXPECT_EQ(b->widget->parentWidget(), s.ws->stash());
  EXPECT_FALSE(b->widget->isVisible());
  EXPECT_TRUE(s.pane(0).empty() != nullptr);
  s.view().switch_page(0);
  s.settle();
  EXPECT_TRUE(b->widget->isVisible());
  // A closed tab's widget goes back to its content, unparented.
  s.view().close_tab(tb);
  s.settle();
  EXPECT_EQ(b->widget->parentWidget(), nullptr);
  EXPECT_TRUE(a->widget->isVisible());
  // The widget going away gives the remaining contents back before they are deleted.
  QPointer<QWidget> kept = a->widget.get();
  s.window.reset();
  ASSERT_TRUE(kept);
  EXPECT_EQ(a->widget->parentWidget(), nullptr);
}

TEST(WorkspaceWidgetInput, TabClicksCloseButtonsAndTheTabMenu) {
  Screen s;
  auto a = std::make_shared<ShownTerminal>();
  auto b = std::make_shared<ShownTerminal>();
  TabId ta = s.add(a, Machine::this_computer());
  TabId tb = s.add(b, Machine::this_computer());
  auto* strip = s.pane(0).strip();
  ASSERT_EQ(strip->tab_slots().size(), 2u);
  const auto slot_a = strip->tab_slots()[0];
  EXPECT_GE(slot_a.body.width(), 64);
  EXPECT_EQ(slot_a.body.height(), 28);
  // An inactive tab without unsaved work has no close control: a click there selects it.
  QTest::mouseClick(strip, Qt::LeftButton, {}, slot_a.close.center().toPoint());
  s.settle();
  EXPECT_EQ(s.view().active_tab()->first, ta);
  EXPECT_EQ(s.view().model().tabs.size(), 2u);
  // The active tab's close button closes it (nothing live to ask about).
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tab_slots()[0].close.center().toPoint());
  s.settle();
  EXPECT_FALSE(s.view().model().tabs.contains(ta));
  // A live session asks first.
  b->live = true;
  s.settle();
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tab_slots()[0].close.center().toPoint());
  s.settle();
  EXPECT_EQ(s.of<WorkspaceEvent::CloseTab>().size(), 1u);
  EXPECT_TRUE(s.view().model().tabs.contains(tb));

  // Right button: the tab menu at the pointer; Escape closes it and the terminal never sees it.
  QPointF at = strip->tab_slots()[0].body.center();
  QTest::mousePress(strip, Qt::RightButton, {}, at.toPoint());
  QTest::mouseRelease(strip, Qt::RightButton, {}, at.toPoint());
  s.settle();
  ASSERT_TRUE(s.view().menu().has_value());
  ASSERT_NE(s.ws->menu_popup(), nullptr);
  EXPECT_EQ(QPointF(s.view().menu()->point.x, s.view().menu()->point.y),
            QPointF(s.in_body(strip, at)));
  b->widget->setFocusPolicy(Qt::StrongFocus);
  b->widget->setFocus();
  QTest::keyClick(b->widget.get(), Qt::Key_Escape);
  s.settle();
  EXPECT_FALSE(s.view().menu().has_value());
  EXPECT_EQ(s.ws->menu_popup(), nullptr);

  // The add button opens the new-tab menu for this pane.
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->add_button().center().toPoint());
  s.settle();
  ASSERT_TRUE(s.view().menu().has_value());
  auto* target = std::get_if<MenuTarget::NewTabMenu>(&s.view().menu()->target.v);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->kind, NewTabKind::Any);
  // A press outside the menu closes it.
  QTest::mouseClick(s.ws->status_bar(), Qt::LeftButton, {}, QPoint(5, 5));
  s.settle();
  EXPECT_FALSE(s.view().menu().has_value());
}

TEST(WorkspaceWidgetInput, PressFocusesPanesExceptForTheSnippetsPanel) {
  Screen s;
  side_by_side(s);
  auto panes = s.view().model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  PaneId left = panes[0]->id, right = panes[1]->id;
  ASSERT_EQ(s.view().model().focus, right);
  QTest::mouseClick(s.pane(left.value).content_host()->childAt(10, 10), Qt::LeftButton, {},
                    QPoint(10, 10));
  s.settle();
  EXPECT_EQ(s.view().model().focus, left);
  s.view().new_snippets(Place::pane(s.page_id(), right));
  s.settle();
  ASSERT_TRUE(s.view().shows_snippets(right));
  s.view().press_pane(left);
  QTest::mouseClick(s.pane(right.value).strip(), Qt::LeftButton, {}, QPoint(500, 30));
  s.settle();
  EXPECT_EQ(s.view().model().focus, left);
}

// A terminal that takes the keyboard focus the way real contents do: only while on screen.
class FocusingTerminal : public ShownTerminal {
 public:
  FocusingTerminal() { widget->setFocusPolicy(Qt::StrongFocus); }
  void focus() override {
    ShownTerminal::focus();
    widget->setFocus(Qt::OtherFocusReason);
  }
};

TEST(WorkspaceWidgetInput, TheChosenTabTakesTheKeysOnceItIsOnScreen) {
  Screen s;
  s.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s.window.get()));
  auto a = std::make_shared<FocusingTerminal>();
  auto b = std::make_shared<FocusingTerminal>();
  auto c = std::make_shared<FocusingTerminal>();
  s.add(a, Machine::this_computer());
  s.add(b, Machine::this_computer());
  s.add(c, Machine::this_computer(), TabKind::Terminal,
        Place::edge(s.page_id(), PaneId{0}, layout::Edge::Right));
  // A split opens its tab in a new pane: the keys go there, not to the pane it came from.
  EXPECT_EQ(QApplication::focusWidget(), c->widget.get());
  b->widget->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), b->widget.get());

  // Choosing the hidden tab of the left pane by its tab: hiding b must not hand the keys to the
  // other pane's terminal.
  auto* strip = s.pane(0).strip();
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tab_slots()[0].body.center().toPoint());
  s.settle();
  ASSERT_TRUE(a->widget->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), a->widget.get());

  // The tab menu takes the keys while open and gives them back when it closes, by Escape or by
  // a chosen entry; not to whichever terminal comes first in Qt's chain (a, in the other pane).
  auto panes = s.view().model().visible().panes();
  ASSERT_EQ(panes.size(), 2u);
  auto* right = s.pane(panes[1]->id.value).strip();
  QTest::mouseClick(right, Qt::LeftButton, {}, right->tab_slots()[0].body.center().toPoint());
  s.settle();
  ASSERT_EQ(QApplication::focusWidget(), c->widget.get());
  for (bool escape : {true, false}) {
    QTest::mousePress(right, Qt::RightButton, {}, right->tab_slots()[0].body.center().toPoint());
    QTest::mouseRelease(right, Qt::RightButton, {}, right->tab_slots()[0].body.center().toPoint());
    s.settle();
    auto* popup = s.ws->menu_popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(QApplication::focusWidget(), c->widget.get());
    if (escape) {
      QTest::keyClick(popup, Qt::Key_Escape);
    } else {
      s.view().close_menu();
    }
    s.settle();
    EXPECT_EQ(s.ws->menu_popup(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), c->widget.get()) << (escape ? "escape" : "entry");
  }
  // An entry that opens a field inside the tab (Find…) leaves the keys in that field.
  QTest::mousePress(right, Qt::RightButton, {}, right->tab_slots()[0].body.center().toPoint());
  QTest::mouseRelease(right, Qt::RightButton, {}, right->tab_slots()[0].body.center().toPoint());
  s.settle();
  ASSERT_NE(s.ws->menu_popup(), nullptr);
  auto* field = new QLineEdit(c->widget.get());
  field->show();
  s.view().close_menu();
  field->setFocus(Qt::OtherFocusReason);
  s.settle();
  EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST(WorkspaceWidgetInput, EnterAndEscapeInAnEndedSession) {
  struct Case {
    std::optional<Machine> machine;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool consumed;
    std::size_t reconnects;
    int restarts;
  };
  Machine temporary = saved(std::uint64_t{1} << 48, "tmp");
  const Case cases[] = {
      {saved(7, "a"), Qt::Key_Return, {}, true, 1, 0},
      {saved(7, "a"), Qt::Key_Return, Qt::ShiftModifier, true, 1, 0},
      {saved(7, "a"), Qt::Key_Return, Qt::ControlModifier, false, 0, 0},
      {Machine::this_computer(), Qt::Key_Return, {}, true, 0, 1},
      {temporary, Qt::Key_Return, {}, true, 1, 0},
      {saved(7, "a"), Qt::Key_Escape, {}, false, 0, 0},
  };
  for (const auto& c : cases) {
    Screen s;
    auto t = std::make_shared<ShownTerminal>();
    t->state = content::state::Ended{ssh::close::ByUser{}};
    TabId tab = s.add(t, c.machine);
    t->widget->setFocusPolicy(Qt::StrongFocus);
    t->widget->setFocus();
    QTest::keyClick(t->widget.get(), c.key, c.mods);
    bool consumed = t->widget->keys == 0;
    EXPECT_EQ(consumed, c.consumed) << c.key << " " << c.mods;
    EXPECT_EQ(s.of<WorkspaceEvent::Reconnect>().size(), c.reconnects);
    EXPECT_EQ(t->restarts, c.restarts);
    if (c.mods == Qt::ShiftModifier) {
      EXPECT_TRUE(t->skip);
    }
    (void)tab;
  }
}

TEST(WorkspaceWidgetDividers, DraggingStopsAtMinimumsAndIgnoresBadNumbers) {
  Screen s(QSize(1090, 706));
  s.env.state.left_rail = s.env.state.right_rail = false;
  s.view().apply_look();
  s.settle();
  side_by_side(s);
  auto width_of_first = [&] {
    auto laid = s.view().model().visible().layout(s.view().page_area());
    return laid.panes[0].second.width;
  };
  float start = width_of_first();
  ASSERT_EQ(s.grid().dividers().size(), 1u);
  auto* grip = s.grid().dividers()[0];
  QPoint mid(grip->width() / 2, grip->height() / 2);
  QTest::mousePress(grip, Qt::LeftButton, {}, mid);
  ASSERT_TRUE(s.view().divider_drag().has_value());
  QMouseEvent move(QEvent::MouseMove, QPointF(mid.x() - 100, mid.y()),
                   grip->mapToGlobal(QPointF(mid.x() - 100, mid.y())), Qt::NoButton, Qt::LeftButton,
                   {});
  QApplication::sendEvent(grip, &move);
  s.settle();
  EXPECT_FLOAT_EQ(width_of_first(), start - 100);
  // Far past the terminal minimum of the left pane: it stops there and stays put.
  QMouseEvent far(QEvent::MouseMove, QPointF(mid.x() - 600, mid.y()),
                  grip->mapToGlobal(QPointF(mid.x() - 600, mid.y())), Qt::NoButton, Qt::LeftButton,
                  {});
  QApplication::sendEvent(grip, &far);
  float stopped = width_of_first();
  EXPECT_FLOAT_EQ(stopped, layout::TERMINAL_MIN_WIDTH);
  auto before = s.view().model().visible();
  s.view().on_drag_move(Point{std::nanf(""), 0}, true);
  s.view().on_drag_move(Point{INFINITY, 0}, true);
  EXPECT_EQ(s.view().model().visible(), before);
  QTest::mouseRelease(grip, Qt::LeftButton, {}, mid);
  EXPECT_FALSE(s.view().divider_drag().has_value());
}

TEST(WorkspaceWidgetRails, ClicksTooltipsMenusAndButtonDrops) {
  Screen s;
  auto* left = s.ws->rail(rail::Side::Left);
  auto* right = s.ws->rail(rail::Side::Right);
  auto find = [](widgets::RailColumn* r, std::string_view id) {
    for (const auto& slot : r->rail_slots()) {
      if (slot.item.id == id) return slot;
    }
    ADD_FAILURE() << id;
    return widgets::RailSlot{};
  };
  // Files needs an SSH tab: with none active it does nothing.
  QTest::mouseClick(left, Qt::LeftButton, {}, find(left, "files").rect.center().toPoint());
  s.settle();
  EXPECT_TRUE(s.of<WorkspaceEvent::OpenFiles>().empty());
  EXPECT_FALSE(s.view().tool_ready("files"));
  s.add(std::make_shared<ShownTerminal>(), saved(3, "db"));
  EXPECT_TRUE(s.view().tool_ready("files"));
  QTest::mouseClick(left, Qt::LeftButton, {}, find(left, "files").rect.center().toPoint());
  s.settle();
  ASSERT_EQ(s.of<WorkspaceEvent::OpenFiles>().size(), 1u);
  EXPECT_EQ(s.of<WorkspaceEvent::OpenFiles>()[0].id, 3u);
  auto web = find(right, "web");
  EXPECT_EQ(web.rect.size(), QSizeF(32, 32));
  EXPECT_EQ(web.rect.x(), 1 + 6);
  QTest::mouseClick(right, Qt::LeftButton, {}, web.rect.center().toPoint());
  s.settle();
  EXPECT_EQ(s.factory.webs.size(), 1u);
  // A right press anywhere on a rail asks for the window menu.
  QTest::mousePress(left, Qt::RightButton, {}, QPoint(20, 500));
  EXPECT_EQ(s.of<WorkspaceEvent::OpenMenu>().size(), 1u);
  QTest::mouseRelease(left, Qt::RightButton, {}, QPoint(20, 500));

  // Dropping buttons: onto a slot gives its index in the full list, onto itself nothing, below
  // the buttons the end of the list.
  auto drop = [&](widgets::RailColumn* onto, QPointF at, std::string id) {
    RailMime mime(DraggedRailButton{id, "x"});
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(onto, &enter);
    QDropEvent dropped(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(onto, &dropped);
  };
  auto snippets = find(left, "snippets");
  drop(left, snippets.rect.center(), "terminal");
  drop(left, find(left, "terminal").rect.center(), "terminal");
  drop(right, QPointF(20, 500), "files");
  auto moves = s.of<WorkspaceEvent::RailMoved>();
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].tool, "terminal");
  EXPECT_EQ(moves[0].index, snippets.index);
  EXPECT_EQ(moves[0].side, rail::Side::Left);
  EXPECT_EQ(moves[1].side, rail::Side::Right);
  EXPECT_EQ(moves[1].index, s.view().look().rails.rail.all_on(rail::Side::Right, {}).size());
}

TEST(WorkspaceWidgetPages, ButtonsSwitchRenameAddAndClose) {
  Screen s;
  s.add(std::make_shared<ShownTerminal>(), Machine::this_computer());
  auto* bar = s.ws->page_bar();
  ASSERT_EQ(bar->pages().size(), 1u);
  EXPECT_TRUE(bar->pages()[0].close.isEmpty());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->new_page_button().center().toPoint());
  s.settle();
  ASSERT_EQ(s.view().model().pages.size(), 2u);
  EXPECT_EQ(s.view().model().active, 1u);
  ASSERT_EQ(bar->pages().size(), 2u);
  EXPECT_FALSE(bar->pages()[0].close.isEmpty());
  EXPECT_EQ(bar->new_page_button().y() + bar->new_page_button().height(), 38 - 5);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pages()[0].label.center().toPoint());
  s.settle();
  EXPECT_EQ(s.view().model().active, 0u);
  QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->pages()[1].label.center().toPoint());
  QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->pages()[1].label.center().toPoint());
  s.settle();
  EXPECT_EQ(s.view().model().active, 1u);
  ASSERT_NE(bar->rename_input(), nullptr);
  EXPECT_EQ(bar->rename_input()->size(), QSize(140, 24));
  bar->rename_input()->setText("  logs  ");
  QTest::keyClick(bar->rename_input(), Qt::Key_Return);
  s.settle();
  EXPECT_EQ(s.view().model().pages[1].name, "logs");
  EXPECT_EQ(bar->rename_input(), nullptr);
  // The empty page closes at once from its close button.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pages()[1].close.center().toPoint());
  s.settle();
  EXPECT_EQ(s.view().model().pages.size(), 1u);
}

TEST(WorkspaceWidgetPanes, EmptyPaneOffersAndStatusTexts) {
  Screen s;
  auto* empty = s.pane(0).empty();
  ASSERT_NE(empty, nullptr);
  QTest::mouseClick(empty->terminal_button(), Qt::LeftButton, {}, QPoint(5, 5));
  s.settle();
  ASSERT_TRUE(s.view().menu().has_value());
  auto* t = std::get_if<MenuTarget::NewTabMenu>(&s.view().menu()->target.v);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, NewTabKind::Terminal);
  s.view().close_menu();
  s.settle();
  QTest::mouseClick(s.pane(0).empty()->snippets_button(), Qt::LeftButton, {}, QPoint(5, 5));
  s.settle();
  ASSERT_EQ(s.factory.snippet_tabs.size(), 1u);
  EXPECT_TRUE(s.view().shows_snippets(PaneId{0}));

  auto term = std::make_shared<ShownTerminal>();
  term->state = content::state::Authenticating{};
  term->detail_text = "120×40";
  s.add(term, saved(5, "web-1"), TabKind::Terminal, Place::pane(s.page_id(), PaneId{0}));
  const std::vector<std::string> want{"srv-5", "root@web-1:22", "SSH · Authenticating",
                                      "Snippets go to: Shell 1 · srv-5", "120×40"};
  EXPECT_EQ(s.ws->status_bar()->texts(), want);
  EXPECT_EQ(s.view().status_summary()->state, "SSH · Authenticating");

  // An empty page names no terminal of another page; back on the terminal's page it does.
  const std::size_t first = s.view().model().active;
  s.view().new_page();
  s.settle();
  EXPECT_TRUE(s.ws->status_bar()->texts().empty())
      << ::testing::PrintToString(s.ws->status_bar()->texts());
  s.view().switch_page(first);
  s.settle();
  EXPECT_EQ(s.ws->status_bar()->texts(), want);

  // This computer has no address: a local tab that names no program shows none, not ":0".
  auto local = std::make_shared<ShownTerminal>();
  s.add(local, model::Machine::this_computer(), TabKind::Terminal,
        Place::pane(s.page_id(), PaneId{0}));
  auto texts = s.ws->status_bar()->texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "This computer");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), ":0"), 0) << ::testing::PrintToString(texts);
}

// A tab's detail (an editor's, image's or files tab's remote path) is a name the server
// chose: the bar shows it as the tab and the path line do, so that it reads as it is.
TEST(WorkspaceWidgetPanes, TheStatusBarShowsServerNamesAsTheyAre) {
  struct Case {
    const char* name;
    std::string detail, shown;
  } cases[] = {
      {"a bidi override", "/srv/evil\u202Etxt.exe", "/srv/evil\uFFFDtxt.exe"},
      {"a line break and an escape", "/srv/a\nb\x1B[2J", "/srv/a\u240Ab\u241B[2J"},
      {"an isolate and a mark", "/srv/\u2067x\u200F", "/srv/\uFFFDx\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    auto tab = std::make_shared<ShownTerminal>();
    tab->detail_text = c.detail;
    s.add(tab, saved(5, "web-1"), TabKind::Terminal, Place::pane(s.page_id(), PaneId{0}));
    auto texts = s.ws->status_bar()->texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.shown);
  }
}

// A terminal writing a session log to a known file.
class LoggingTerminal : public ShownTerminal {
 public:
  std::optional<std::filesystem::path> log_path() const override {
    return std::filesystem::path("/var/tmp/logs/web-1_20261216.log");
  }
};

TEST(WorkspaceWidgetPanes, TheLoggingMarkNamesItsFile) {
  Screen s;
  s.add(std::make_shared<LoggingTerminal>(), saved(5, "web-1"));
  auto* bar = s.ws->status_bar();
  auto texts = bar->texts();
  ASSERT_NE(std::find(texts.begin(), texts.end(), "Logging"), texts.end());
  // Walk the bar: the path shows over the mark and nowhere else.
  std::vector<std::string> tips;
  for (int x = 0; x < bar->width(); ++x) {
    auto tip = bar->tip_at(x);
    if (tips.empty() || tips.back() != tip) tips.push_back(tip);
  }
  const std::vector<std::string> want{"", "/var/tmp/logs/web-1_20261216.log", ""};
  EXPECT_EQ(tips, want);
}

// The painted parts of the bars show the kit's tooltip, the one every other control has.
TEST(WorkspaceWidgetPanes, PartsOfTheBarsShowTheKitsTooltip) {
  Screen s;
  s.add(std::make_shared<LoggingTerminal>(), saved(5, "web-1"));
  auto ask = [](QWidget* w, QPoint at) {
    QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
    auto* tip = ui::motion::shown_tip(w);
    return tip && !tip->shown_lines().empty() ? tip->shown_lines().front().text : std::string();
  };
  auto* status = s.ws->status_bar();
  int mark = -1;
  for (int x = 0; x < status->width() && mark < 0; ++x)
    if (!status->tip_at(x).empty()) mark = x;
  ASSERT_GE(mark, 0);
  EXPECT_EQ(ask(status, {mark, status->height() / 2}), "/var/tmp/logs/web-1_20261216.log");
  EXPECT_EQ(ask(status, {0, status->height() / 2}), "") << "no part, no tip";

  auto* pages = s.ws->page_bar();
  EXPECT_EQ(ask(pages, pages->new_page_button().center().toPoint()),
            std::string(i18n::t(i18n::Key::layout_new_page)));
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST(WorkspaceStateText, EveryKindAndState) {
  i18n::set_locale(i18n::Locale::english());
  using content::SessionState;
  namespace st = content::state;
  struct Case {
    std::optional<SessionState> state;
    std::uint8_t kind;
    const char* want;
  };
  const Case cases[] = {
      {std::nullopt, 1, "SSH · Connected"},
      {SessionState{st::Connecting{}}, 1, "SSH · Connecting"},
      {SessionState{st::Ended{ssh::close::ByUser{}}}, 1, "SSH · Disconnected"},
      {SessionState{st::Connecting{}}, 0, "Running"},
      {SessionState{st::Ended{ssh::close::ByUser{}}}, 0, "Ended"},
      {SessionState{st::Authenticating{}}, 2, "Telnet · Connecting"},
      {SessionState{st::Connecting{}}, 3, "Serial · Opening"},
      {SessionState{st::Connected{}}, 3, "Serial · Open"},
  };
  for (const auto& c : cases) EXPECT_EQ(chrome::state_text(c.state, c.kind), c.want) << c.want;
}

}  // namespace
}  // namespace tarnwick::workspace::testing

namespace tarnwick::workspace::testing {
namespace {

TEST(WorkspaceSizeHint, ShowsAChangedSizeForASecond) {
  using namespace std::chrono_literals;
  Bench b;
  b.view->set_mini(std::pair<float, float>{0, 0});
  auto one = std::make_shared<ShownTerminal>();
  auto two = std::make_shared<ShownTerminal>();
  one->detail_text = "80×24";
  two->detail_text = "90×30";
  b.add(one, Machine::this_computer());
  auto t0 = std::chrono::steady_clock::now();
  bool redraw = false;
  EXPECT_FALSE(b.view->size_hint(t0, redraw));
  one->detail_text = "100×30";
  // Within the tab's first 600 ms as the active tab a change shows nothing.
  EXPECT_FALSE(b.view->size_hint(t0 + 300ms, redraw));
  one->detail_text = "120×30";
  EXPECT_EQ(b.view->size_hint(t0 + 700ms, redraw), "120×30");
  EXPECT_TRUE(redraw);
  EXPECT_EQ(b.view->size_hint(t0 + 1500ms, redraw), "120×30");
  EXPECT_FALSE(redraw);
  EXPECT_FALSE(b.view->size_hint(t0 + 1700ms, redraw));
  // Another terminal becomes active: its first change within 600 ms is not shown.
  b.add(two, Machine::this_computer());
  EXPECT_FALSE(b.view->size_hint(t0 + 2000ms, redraw));
  two->detail_text = "91×30";
  EXPECT_FALSE(b.view->size_hint(t0 + 2300ms, redraw));
  // Outside mini mode there is no hint at all.
  b.view->set_mini(std::nullopt);
  two->detail_text = "92×30";
  EXPECT_FALSE(b.view->size_hint(t0 + 4000ms, redraw));
}

}  // namespace
}  // namespace tarnwick::workspace::testing
