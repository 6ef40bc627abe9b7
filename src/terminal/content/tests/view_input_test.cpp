// Keys, input-method events, pastes, mouse, wheel and the find bar driven into a view bound to
// a recording session.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "i18n/i18n.hpp"
#include "terminal/content/terminal/find_bar.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/tip.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using testing::ViewFixture;

// Installs a complete look with defaults for all but these two settings. It is not tied to one
// view: it also changes how an existing view treats its keys, and it outlasts the test. Tests that
// install another mode therefore put CtrlShift back at their end.
void install_look(config::settings::CopyMode copy, bool paste_ctrl_v = false) {
  ui::Look l;
  l.copy = copy;
  l.paste_ctrl_v = paste_ctrl_v;
  ui::look::install(l);
}

// The text is what the key event carries and the bytes are what the session must receive. The
// bytes are a std::string because the NUL of ctrl+space would end a plain C string and compare as
// empty.
struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers mods;
  const char* text;
  std::string bytes;
};

TEST(ViewKeys, KeysReachTheSessionAsTheProgramExpects) {
  install_look(config::settings::CopyMode::CtrlShift);
  const KeyCase cases[] = {
      {"enter", Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
      {"tab is not focus traversal", Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
      {"backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", "\x1b[Z"},
      {"ctrl+space is NUL", Qt::Key_Space, Qt::ControlModifier, " ", std::string(1, '\0')},
      {"ctrl+c", Qt::Key_C, Qt::ControlModifier, "\x03", "\x03"},
      {"ctrl+v without the paste switch", Qt::Key_V, Qt::ControlModifier, "\x16", "\x16"},
      {"shift+a types the capital", Qt::Key_A, Qt::ShiftModifier, "A", "A"},
      {"alt+a", Qt::Key_A, Qt::AltModifier, "a",
       "\x1b"
       "a"},
      {"f12", Qt::Key_F12, Qt::NoModifier, "", "\x1b[24~"},
      {"f13 sends nothing", Qt::Key_F13, Qt::NoModifier, "", ""},
      {"up", Qt::Key_Up, Qt::NoModifier, "", "\x1b[A"},
      {"plain text", Qt::Key_Q, Qt::NoModifier, "q", "q"},
  };
  ViewFixture f;
  for (const auto& c : cases) {
    // All cases share one view, so the record is emptied to leave just the bytes of the current
    // key.
    f.session->sent.clear();
    // The event is built by hand so that each case sets its own text, such as "\x03" for ctrl+c,
    // and is sent straight to the view.
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
    QApplication::sendEvent(f.view.get(), &e);
    EXPECT_EQ(f.session->sent, c.bytes) << c.name;
  }
}

// What the user types shows when its echo comes back. A paint of the key's own before the echo
// would use up the frame and hold the echo off the screen until the next one.
TEST(ViewKeys, TypingPaintsWithItsEchoAtOnce) {
  install_look(config::settings::CopyMode::CtrlShift);
  TerminalOptions o;
  // A blinking cursor would add paints of its own and spoil the counts below.
  o.cursor_blink = false;
  ViewFixture f(o);
  // With a manual clock no frame falls due unless the test steps the time, so each paint can be
  // put down to the key or to its echo.
  auto& clock = f.manual_clock(GlideTime(10));
  f.feed("$ ");
  f.step(std::chrono::milliseconds(20));  // the prompt's paint
  struct Typed {
    const char* name;
    std::function<void()> type;
    const char* echo;
  };
  // Returns the key press as a function to be run later. The key and its text are captured by
  // value because they are parameters that are gone by then; the fixture is captured by reference
  // and outlives the cases.
  auto key = [&](int k, const char* text) {
    return [&f, k, text] {
      QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString::fromUtf8(text));
      QApplication::sendEvent(f.view.get(), &e);
    };
  };
  const Typed cases[] = {
      {"a letter", key(Qt::Key_A, "a"), "a"},
      {"backspace", key(Qt::Key_Backspace, "\x7f"), "\b \b"},
      {"enter", key(Qt::Key_Return, "\r"), "\r\n$ "},
      {"an input method's commit",
       [&f] {
         QInputMethodEvent commit;
         commit.setCommitString("\u00e9");
         QApplication::sendEvent(f.view.get(), &commit);
       },
       "\u00e9"},
  };
  for (const auto& c : cases) {
    // Without this the echo could be held back merely because the previous case painted a moment
    // ago.
    f.step(std::chrono::seconds(1));  // well past the last frame
    const uint64_t before = f.view->paints();
    c.type();
    // If the key asked for a paint of its own, it would happen here. The echo would then make a
    // second paint or leave the frame timer running, and the two checks below catch either.
    f.settle();  // the echo comes a moment after the key
    f.feed(c.echo);
    EXPECT_EQ(f.view->paints() - before, 1u) << c.name;
    EXPECT_FALSE(clock.active(FrameClock::Timer::Frame)) << c.name << ": the echo waits";
  }
  EXPECT_TRUE(f.screen_has("$ \u00e9"));

  // A key that ends a selection changes the picture by itself: that paints without an echo.
  // The selection is dragged with the mouse, as a user makes it, and shown first.
  auto mouse = [&](QEvent::Type type, int column, Qt::MouseButtons held) {
    // Aims at the middle of a cell in the first row, so that rounding cannot move the point into a
    // neighbouring cell.
    const QPointF at(kPadX + (column + 0.5) * f.view->cell().first,
                     kPadY + 0.5 * f.view->cell().second);
    QMouseEvent e(type, at, f.view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(f.view.get(), &e);
  };
  mouse(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  mouse(QEvent::MouseMove, 1, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 1, Qt::NoButton);
  // Having no selection and having an empty one both become "" here, so either stops the test
  // before the key is tried.
  ASSERT_NE(f.view->terminal().selection_text().value_or(""), "");
  f.step(std::chrono::milliseconds(20));  // the selection's paint
  // The first step lets the drag's paint happen, and this one moves well away from it so that the
  // key's paint is not held back by it.
  f.step(std::chrono::seconds(1));
  const uint64_t before = f.view->paints();
  key(Qt::Key_A, "a")();
  f.settle();
  EXPECT_EQ(f.view->paints() - before, 1u) << "the selection goes at once";
  EXPECT_EQ(f.view->terminal().selection_text().value_or(""), "");
}

// A key typed while the blink hides the cursor shows it again, and its echo a moment later is
// painted in the same paint instead of waiting for the frame after; without an echo the
// cursor shows a few milliseconds after the key.
TEST(ViewKeys, AKeyThatEndsTheBlinkPaintsWithItsEcho) {
  install_look(config::settings::CopyMode::CtrlShift);
  ViewFixture f;  // the cursor blinks
  auto& clock = f.manual_clock(GlideTime(10));
  f.feed("$ ");
  // Steps the clock until the blink has hidden the cursor and tells whether it did. Four tries at
  // most keep a cursor that does not blink from looping here for good. The extra step gets the
  // blink's own paint out of the way before the callers note their count.
  auto hidden_by_blink = [&] {
    for (int i = 0; i < 4 && f.view->blink_on(); ++i) f.step(std::chrono::milliseconds(530));
    f.step(std::chrono::milliseconds(20));  // well past the blink's paint
    return !f.view->blink_on();
  };
  auto type_a = [&] {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(f.view.get(), &e);
    f.settle();
  };

  ASSERT_TRUE(hidden_by_blink());
  uint64_t before = f.view->paints();
  type_a();
  // The clock has not moved since the key, so a paint here could only come from the key itself.
  EXPECT_EQ(f.view->paints(), before) << "the key alone waits for its echo";
  f.feed("a");
  EXPECT_EQ(f.view->paints() - before, 1u);
  // A running frame timer would mean that the echo was applied but its picture put off.
  EXPECT_FALSE(clock.active(FrameClock::Timer::Frame)) << "the echo waits for a frame";
  EXPECT_TRUE(f.view->blink_on());

  // The cursor is visible again after the first half, so it must be hidden anew before the case
  // without an echo.
  ASSERT_TRUE(hidden_by_blink());
  before = f.view->paints();
  type_a();  // no echo comes
  // No output arrives this time, so a short step of the clock alone has to bring the paint.
  f.step(std::chrono::milliseconds(5));
  EXPECT_EQ(f.view->paints() - before, 1u) << "the cursor shows without an echo";
  EXPECT_TRUE(f.view->blink_on());
}

TEST(ViewKeys, CopyGesturesFollowTheCopyMode) {
  // The view is made before any look is installed and the mode changes twice under it, so the
  // gestures must follow the look in force at the key press.
  ViewFixture f;
  f.feed("hello world");
  auto* cb = QGuiApplication::clipboard();
  auto press = [&](int key, Qt::KeyboardModifiers m) {
    f.session->sent.clear();
    QTest::keyClick(f.view.get(), Qt::Key(key), m);
  };
  install_look(config::settings::CopyMode::CtrlShift);
  cb->setText("before");
  // Both end cells belong to the selection: columns 0 to 4 are the five letters of "hello".
  ASSERT_TRUE(f.view->terminal().select(0, 0, 4, 0));
  press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(cb->text(), "hello");
  EXPECT_EQ(f.session->sent, "");
  EXPECT_TRUE(f.view->terminal().selection_text()) << "the selection stays";
  // The selection is still there, so this shows that the mode, not a missing selection, sends the
  // key to the program.
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(f.session->sent, "\x03") << "ctrl-shift mode: ctrl+c always goes to the program";

  install_look(config::settings::CopyMode::CtrlC);
  ASSERT_TRUE(f.view->terminal().select(6, 0, 10, 0));
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(cb->text(), "world");
  EXPECT_EQ(f.session->sent, "");
  // The same key again: the first press copied and took the selection with it, so this one goes
  // through as the control byte.
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(f.session->sent, "\x03") << "nothing left to copy: the program gets it";
  install_look(config::settings::CopyMode::CtrlShift);
}

TEST(ViewKeys, PastesAreFilteredAndBracketed) {
  install_look(config::settings::CopyMode::CtrlShift, true);
  ViewFixture f;
  // The program switches bracketed paste on, and pastes from here on are wrapped in the start and
  // end marks.
  f.feed("\x1b[?2004h");
  QGuiApplication::clipboard()->setText("ls\n");
  QTest::keyClick(f.view.get(), Qt::Key_V, Qt::ControlModifier);
  // The newline stays inside the brackets as it was on the clipboard, with no carriage return
  // added.
  EXPECT_EQ(f.session->sent, "\x1b[200~ls\n\x1b[201~");
  f.session->sent.clear();
  // The platform's own paste key takes the same road.
  QKeyEvent pk(QEvent::KeyPress, Qt::Key_Paste, Qt::NoModifier);
  QApplication::sendEvent(f.view.get(), &pk);
  EXPECT_EQ(f.session->sent, "\x1b[200~ls\n\x1b[201~");
  f.session->sent.clear();
  // With true, a carriage return follows the text. It is sent after the closing mark, so the
  // program takes it as Enter and not as part of the paste.
  f.view->send_text("make", true);
  EXPECT_EQ(f.session->sent, "\x1b[200~make\x1b[201~\r");
  install_look(config::settings::CopyMode::CtrlShift);
}

TEST(ViewInputMethod, CompositionIsMarkedThenCommitted) {
  ViewFixture f;
  // A preedit string without a commit only marks text in the view; nothing is sent yet.
  QInputMethodEvent pre("ni", {});
  QApplication::sendEvent(f.view.get(), &pre);
  EXPECT_EQ(f.view->marked_text(), "ni");
  QTest::keyClick(f.view.get(), Qt::Key_Return);
  EXPECT_EQ(f.session->sent, "") << "the input method owns keys while composing";
  QInputMethodEvent commit;
  // The carriage return and the newline are each sent as a carriage return, so this one line break
  // arrives as two.
  commit.setCommitString("你\r\n好");
  QApplication::sendEvent(f.view.get(), &commit);
  EXPECT_FALSE(f.view->marked_text());
  EXPECT_EQ(f.session->sent, "你\r\r好");
  // The recording session echoes nothing, so the commit left the cursor alone and these three
  // letters put it in column 3. The input method's rectangle then starts three cells right of the
  // 14 pixel padding and 10 pixels down. One pixel of slack covers cell sizes that are not whole
  // while the rectangle is.
  f.feed("abc");
  QRect r = f.view->cursor_cell_rect();
  auto [cw, ch] = f.view->cell();
  EXPECT_NEAR(r.x(), 14 + 3 * cw, 1.0);
  EXPECT_NEAR(r.y(), 10, 1.0);
  EXPECT_NEAR(r.height(), ch, 1.0);
}

TEST(ViewMouse, DragSelectsAndCopiesInSelectMode) {
  install_look(config::settings::CopyMode::Select);
  ViewFixture f;
  f.feed("alpha beta");
  testing::await([&] { return f.view->paints() > 0; });
  auto [cw, ch] = f.view->cell();
  // The middle of a cell in the first row, with 14 and 10 pixels of padding before the text.
  auto at = [&](int col) { return QPoint(int(14 + (col + 0.5) * cw), int(10 + ch / 2)); };
  // A known text shows whether the plain click below writes to the clipboard.
  QGuiApplication::clipboard()->setText("untouched");
  QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, at(2));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched") << "a click copies nothing";
  QTest::mousePress(f.view.get(), Qt::LeftButton, {}, at(6));
  // The move names the left button as held, which is what makes it part of a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(at(9)), f.view->mapToGlobal(QPointF(at(9))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.get(), &move);
  QTest::mouseRelease(f.view.get(), Qt::LeftButton, {}, at(9));
  // From column 6 to column 9 of "alpha beta", both included, is "beta". The release alone copies
  // it, without a key.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "beta");
  install_look(config::settings::CopyMode::CtrlShift);
}

// The angle is in Qt's eighths of a degree, where 120 is one notch of a common wheel and a
// positive y turns away from the user.
QWheelEvent wheel(TerminalView* v, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers m = {}) {
  QPointF p(50, 50);
  return QWheelEvent(p, v->mapToGlobal(p), pixels, angle, Qt::NoButton, m, Qt::NoScrollPhase,
                     false);
}

TEST(ViewMouse, WheelScrollsReportsOrZooms) {
  ViewFixture f;
  testing::await([&] { return f.view->paints() > 0; });
  std::string many;
  // Sixty lines overfill the fixture's 24 rows, so there is scrollback for the wheel to move into.
  for (int i = 0; i < 60; ++i) many += "l\r\n";
  f.feed(many);
  auto w = wheel(f.view.get(), {0, 120});
  QApplication::sendEvent(f.view.get(), &w);
  EXPECT_TRUE(f.view->terminal().scrolled_back());

  // The program asks for mouse button reports in the SGR form, and the wheel now goes to it
  // instead of the scrollback.
  f.feed("\x1b[?1000h\x1b[?1006h");
  f.session->sent.clear();
  // 120 * 40 / 3 is 1600, or 13 and a third notches, which makes 40 lines at three lines a notch.
  auto flick = wheel(f.view.get(), {0, 120 * 40 / 3});
  QApplication::sendEvent(f.view.get(), &flick);
  size_t reports = 0;
  // Button 64 is the wheel turned up. Moving on by one after each hit keeps the search from
  // finding the same report again.
  for (size_t p = 0; (p = f.session->sent.find("\x1b[<64;", p)) != std::string::npos; ++p)
    ++reports;
  EXPECT_EQ(reports, 10u) << "a flick of 40 lines is held to 10 reports";

  // Mouse reporting is still on, so this also shows that Ctrl keeps the wheel for zooming. Forty
  // notches end at 48 - 13 = 35, where the zoom is held.
  for (int i = 0; i < 40; ++i) {
    auto z = wheel(f.view.get(), {0, 120}, {}, Qt::ControlModifier);
    QApplication::sendEvent(f.view.get(), &z);
  }
  EXPECT_EQ(f.view->zoom(), 48 - 13);
}

TEST(ViewFind, CountsStepsAndStopsTickingWhenEmpty) {
  ViewFixture f;
  // The clock stands still while the search runs, so the wait below relies on the event loop
  // alone.
  f.manual_clock();
  f.feed("foo bar foo baz foo\r\n");
  f.view->open_find();
  ASSERT_TRUE(f.view->find_bar());
  auto* input = f.view->find_bar()->input();
  QTest::keyClicks(input, "foo");
  ASSERT_TRUE(testing::await([&] { return f.view->find_bar()->status.complete; }));
  EXPECT_EQ(f.view->find_bar()->status.total, 3u);
  auto first = f.view->find_bar()->status.selected;
  ASSERT_TRUE(first) << "the first match is jumped to";
  // The chosen match counts from zero, so match 0 must be shown as 1.
  EXPECT_TRUE(f.view->find_bar()->status_text().startsWith(QString::number(*first + 1)));
  EXPECT_TRUE(f.view->find_bar()->status_text().endsWith("3"));
  QTest::keyClick(input, Qt::Key_Return);
  auto second = f.view->find_bar()->status.selected;
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *first) << "Enter steps to another match";
  EXPECT_TRUE(f.view->find_bar()->status_text().startsWith(QString::number(*second + 1)));
  input->clear();
  QTest::keyClick(input, Qt::Key_Backspace);  // an edit with an empty result
  // QLineEdit reports textEdited for a user's edits but not for clear(), so the signal is raised
  // by hand to tell the bar that the query is now empty.
  Q_EMIT input->textEdited(QString());
  EXPECT_EQ(f.view->find_bar()->status_text(), "");
  EXPECT_FALSE(f.view->find_bar()->ticking) << "an empty query does not tick";
  // The cleared highlights are painted at the next frame; after it nothing more is.
  f.step(std::chrono::milliseconds(20));
  const uint64_t paints = f.view->paints();
  // Two seconds is far longer than a frame, so a search still ticking or a redraw that keeps
  // asking for the next would show in the count.
  f.step(std::chrono::seconds(2));
  EXPECT_EQ(f.view->paints(), paints) << "and does not redraw";
  QTest::keyClick(input, Qt::Key_Escape);
  EXPECT_FALSE(f.view->find_open());
  f.session->sent.clear();
  QTest::keyClick(f.view.get(), Qt::Key_X);
  EXPECT_EQ(f.session->sent, "x") << "the focus is back in the terminal";
}

TEST(ViewFind, ButtonsStepFadeAndClose) {
  ViewFixture f;
  f.feed("foo bar foo baz foo\r\n");
  f.view->open_find();
  QTest::keyClicks(f.view->find_bar()->input(), "foo");
  ASSERT_TRUE(testing::await([&] { return f.view->find_bar()->status.complete; }));
  auto* bar = f.view->find_bar();
  // Finds a button by its object name and type, giving null when there is none, which the loop
  // below checks before the other uses.
  auto button = [&](const char* id) { return bar->findChild<ui::motion::Fade*>(id); };
  for (const char* id : {"find-older", "find-newer", "find-close"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(button(id));
    ui::motion::show_tip_now(button(id));
    ASSERT_TRUE(ui::motion::shown_tip(button(id))) << "every button has its tooltip";
  }
  EXPECT_EQ(ui::motion::shown_tip(button("find-older"))->shown_lines().at(0).text,
            std::string(i18n::t(i18n::Key::term_find_older)));
  // Older points up, newer down: the apex of the chevron's ink is its narrowest row.
  EXPECT_TRUE(ui::controls::has_icon(ui::controls::icon_path("chevron-up")));
  // Measures, for each row that holds ink, the distance between its outermost pixels that differ
  // from the corner pixel. The gap between the two strokes is counted in, so a chevron pointing up
  // starts narrow and ends wide. Rows without ink are left out, as they would hide the first and
  // last real widths.
  auto apex_on_top = [](QWidget* w) {
    const QImage img = w->grab().toImage();
    const QRgb bg = img.pixel(0, 0);
    std::vector<int> widths;
    for (int y = 0; y < img.height(); ++y) {
      int lo = -1, hi = -1;
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != bg) {
          if (lo < 0) lo = x;
          hi = x;
        }
      if (lo >= 0) widths.push_back(hi - lo);
    }
    EXPECT_GE(widths.size(), 3u);
    // The check above records a failure but does not stop, so the emptiness test keeps front() and
    // back() off an empty list.
    return !widths.empty() && widths.front() < widths.back();
  };
  EXPECT_TRUE(apex_on_top(button("find-older")));
  EXPECT_FALSE(apex_on_top(button("find-newer")));
  // The match is noted before any step, so that one step older followed by one newer can be seen
  // to return to it.
  const auto first = bar->status.selected;
  QTest::mouseClick(button("find-older"), Qt::LeftButton);
  EXPECT_NE(bar->status.selected, first);
  QTest::mouseClick(button("find-newer"), Qt::LeftButton);
  EXPECT_EQ(bar->status.selected, first) << "newer undoes older";
  QTest::mouseClick(button("find-close"), Qt::LeftButton);
  EXPECT_FALSE(f.view->find_open());
}

}  // namespace
}  // namespace tarnwick::terminal_view
