// Options applied to a running view, the cursor blink, the program's own colours, and mouse
// reports to a program that tracks the mouse.

#include <gtest/gtest.h>

#include <QTest>

#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using testing::ViewFixture;

// The view after its first paint, on a clock that only the test moves: a paint comes when a
// frame falls due, and nothing else is pending in these tests.
uint64_t settled_paints(ViewFixture& f) {
  testing::await([&] { return f.view->paints() > 0; });
  f.manual_clock();
  f.step(std::chrono::milliseconds(20));
  return f.view->paints();
}

TEST(ViewOptions, EqualOptionsDoNothingChangedOnesReachTheEngineAndRedraw) {
  TerminalOptions o;
  o.cursor_blink = false;
  ViewFixture f(o);
  const uint64_t before = settled_paints(f);
  f.view->set_options(o);
  f.settle();
  EXPECT_EQ(f.view->paints(), before) << "equal options request no redraw";

  // A field only the mouse handler reads: stored and redrawn, the engine untouched.
  o.wheel_zoom = false;
  f.view->set_options(o);
  f.step(std::chrono::milliseconds(20));
  EXPECT_GT(f.view->paints(), before);
  EXPECT_EQ(f.view->terminal().frame().cursor_style, vt::CursorShape::Bar);

  struct Step {
    const char* what;
    vt::CursorShape style;
    bool blink;
    config::settings::RemoteCopy remote_copy;
  } steps[] = {
      {"block, steady", vt::CursorShape::Block, false, config::settings::RemoteCopy::Off},
      {"underline, blinking", vt::CursorShape::Underline, true, config::settings::RemoteCopy::Ask},
      {"clipboard allowed", vt::CursorShape::Underline, true, config::settings::RemoteCopy::Allow},
      {"clipboard refused again", vt::CursorShape::Bar, false, config::settings::RemoteCopy::Off},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    o.cursor_style = s.style;
    o.cursor_blink = s.blink;
    o.remote_copy = s.remote_copy;
    f.view->set_options(o);
    f.feed("x");  // the engine's frame follows its default cursor at the next write
    const auto& frame = f.view->terminal().frame();
    EXPECT_EQ(frame.cursor_style, s.style);
    EXPECT_EQ(frame.cursor_blinking, s.blink);
    EXPECT_EQ(f.view->terminal().effects().clipboard_allowed,
              s.remote_copy == config::settings::RemoteCopy::Allow);
  }
}

TEST(ViewOptions, CursorBlinksOnlyFocusedAndOutputShowsItSolid) {
  TerminalOptions o;
  o.cursor_blink = true;
  ViewFixture f(o);
  settled_paints(f);
  ASSERT_TRUE(f.view->hasFocus());
  EXPECT_TRUE(f.view->blinking());
  ASSERT_TRUE(f.view->blink_on());
  f.step(std::chrono::milliseconds(600));
  ASSERT_FALSE(f.view->blink_on()) << "the phase turns";

  f.feed("out");
  EXPECT_TRUE(f.view->blink_on()) << "output shows the cursor solid";
  Paint solid = f.view->build_paint();
  EXPECT_TRUE(solid.blink_on);

  // Focus in the find bar's input leaves the terminal unfocused: hollow box, no blinking.
  f.view->open_find();
  f.settle();
  ASSERT_FALSE(f.view->hasFocus());
  Paint p = f.view->build_paint();
  EXPECT_FALSE(p.focused);
  EXPECT_FALSE(f.view->blinking());
  EXPECT_TRUE(p.blink_on);
  f.view->close_find();
  f.settle();
  EXPECT_TRUE(f.view->hasFocus());

  o.cursor_blink = false;
  f.view->set_options(o);
  f.feed("y");
  f.view->build_paint();
  EXPECT_FALSE(f.view->blinking()) << "a steady cursor never blinks";
}

TEST(ViewOptions, ProgramColoursAreDrawnOnlyWhenAllowed) {
  TerminalOptions o;
  o.program_colors = false;
  ViewFixture f(o);
  // The program's own foreground, background and cursor colour.
  f.feed("\x1b]10;#010203\x07\x1b]11;#040506\x07\x1b]12;#070809\x07");
  const auto& s = theme::TARNWICK_DARK;
  Paint off = f.view->build_paint();
  EXPECT_EQ(opaque(off.frame.foreground), theme::Color::rgb(s.foreground.value >> 8));
  EXPECT_EQ(off.background, theme::Color::rgb(s.background.value >> 8));
  EXPECT_EQ(off.cursor_color, s.cursor);

  o.program_colors = true;
  f.view->set_options(o);
  Paint on = f.view->build_paint();
  EXPECT_EQ(opaque(on.frame.foreground), theme::Color::rgb(0x010203));
  EXPECT_EQ(on.background, theme::Color::rgb(0x040506));
  EXPECT_EQ(on.cursor_color, theme::Color::rgb(0x070809));
}

TEST(ViewKeys, AKeyThatSendsBytesClearsTheSelectionAndReturnsToTheBottom) {
  ViewFixture f;
  std::string many;
  for (int i = 0; i < 60; ++i) many += "line\r\n";
  f.feed(many);
  f.view->terminal().scroll(-5);
  ASSERT_TRUE(f.view->terminal().scrolled_back());
  ASSERT_TRUE(f.view->terminal().select(0, 0, 3, 0));
  QTest::keyClick(f.view.get(), Qt::Key_Left);
  EXPECT_EQ(f.session->sent, "\x1b[D");
  EXPECT_FALSE(f.view->terminal().scrolled_back());
  EXPECT_FALSE(f.view->terminal().selection_text());
}

TEST(ViewMouse, PressesAndReleasesReachATrackingProgramShiftSelectsLocally) {
  ViewFixture f;
  f.feed("hello world\r\n\x1b[?1000h\x1b[?1006h");
  auto [cw, ch] = f.view->cell();
  auto at = [&](int col, int row) {
    return QPoint(int(kPadX + (col + 0.5f) * cw), int(kPadY + (row + 0.5f) * ch));
  };
  f.session->sent.clear();
  QTest::mousePress(f.view.get(), Qt::LeftButton, {}, at(2, 0));
  QTest::mouseRelease(f.view.get(), Qt::LeftButton, {}, at(4, 0));
  EXPECT_EQ(f.session->sent, "\x1b[<0;3;1M\x1b[<0;5;1m");
  f.session->sent.clear();
  QTest::mousePress(f.view.get(), Qt::RightButton, {}, at(0, 1));
  QTest::mouseRelease(f.view.get(), Qt::RightButton, {}, at(0, 1));
  EXPECT_EQ(f.session->sent, "\x1b[<2;1;2M\x1b[<2;1;2m");

  // Shift keeps the mouse for the user: a local selection, nothing reported.
  f.session->sent.clear();
  QTest::mousePress(f.view.get(), Qt::LeftButton, Qt::ShiftModifier, at(0, 0));
  QMouseEvent move(QEvent::MouseMove, QPointF(at(4, 0)), f.view->mapToGlobal(QPointF(at(4, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(f.view.get(), &move);
  QTest::mouseRelease(f.view.get(), Qt::LeftButton, Qt::ShiftModifier, at(4, 0));
  EXPECT_EQ(f.session->sent, "");
  EXPECT_EQ(f.view->terminal().selection_text().value_or(""), "hello");
}

}  // namespace
}  // namespace tarnwick::terminal_view
