// The view repaints only the rows that changed: what the window holds after each partial
// repaint must be what a full repaint of the same state draws.

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "terminal/content/terminal/qt_canvas.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using testing::ViewFixture;

// With ligatures on, a change of one cell can change the glyphs of the cells beside it; with
// them off, the view repaints fewer cells around a change.
struct WithLigatures {
  explicit WithLigatures(bool on) {
    ui::Look look;
    look.font.ligatures = on;
    ui::look::install(look);
  }
  ~WithLigatures() { ui::look::install(ui::Look{}); }
};

struct Damage : ::testing::TestWithParam<bool> {
  WithLigatures ligatures{GetParam()};
  TerminalOptions options() {
    TerminalOptions o;
    o.cursor_style = vt::CursorShape::Block;
    return o;
  }
  ViewFixture f{options()};
  QBackingStore* store = nullptr;

  void SetUp() override {
    store = f.view->backingStore();
    ASSERT_NE(store, nullptr);
    // The offscreen platform paints into an image: what the window shows.
    if (!dynamic_cast<QImage*>(store->paintDevice())) GTEST_SKIP() << "no image behind the window";
    testing::await([&] { return f.view->paints() > 0; });
    f.manual_clock();
    f.step(std::chrono::milliseconds(20));
  }
  QImage& shown() { return *dynamic_cast<QImage*>(store->paintDevice()); }
  QImage shown_rgb() { return shown().convertToFormat(QImage::Format_RGB32); }
  QImage full() { return f.view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The same state drawn by the painter alone, with nothing the view keeps between paints.
  QImage drawn() {
    QImage image(f.view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QtCanvas canvas(painter, fonts::TextSystem::shared());
    const QSizeF size = f.view->size();
    paint_frame({0, 0, float(size.width()), float(size.height())}, f.view->build_paint(), canvas,
                fonts::TextSystem::shared());
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
  }
  // Lets the frame fall due and the paint it asks for happen.
  void frame() { f.step(std::chrono::milliseconds(20)); }
  int row_y(int row) const { return int(kPadY + (row + 0.5f) * f.view->cell().second); }
  QPointF at(std::pair<int, int> cell) const {
    return {kPadX + (cell.first + 0.5) * f.view->cell().first, double(row_y(cell.second))};
  }
  // A left-button drag from one cell to another, as the mouse sends it.
  void drag(std::pair<int, int> from, std::pair<int, int> to) {
    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
      QMouseEvent e(type, p, f.view->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(f.view.get(), &e);
    };
    send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    send(QEvent::MouseMove, at(to), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(to), Qt::NoButton);
    f.settle();
  }
};

// Counts the pixels that differ, so a failure says how much was left unpainted.
long differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) n += (pa[x] & 0xFFFFFF) != (pb[x] & 0xFFFFFF);
  }
  return n;
}

TEST_P(Damage, EachPartialRepaintShowsWhatAFullOneDraws) {
  f.feed("first line\r\nsecond \x1b[1;31mred\x1b[0m line\r\n");
  frame();
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a word on one row", [&] { f.feed("\x1b[5;10Hhello"); }},
      {"a word over another", [&] { f.feed("\x1b[5;10Hxy"); }},
      {"symbols that join",
       [&] { f.feed("\x1b[?25l\x1b[8;1Hif a->b || c == d <!-- e --> 0xFF www"); }},
      {"the arrow turns into another", [&] { f.feed("\x1b[8;5H="); }},
      {"an equal sign doubles", [&] { f.feed("\x1b[8;16H="); }},
      {"the comment opener breaks", [&] { f.feed("\x1b[8;22H!"); }},
      {"the first cell of one row and the last of another",
       [&] { f.feed("\x1b[8;1H>\x1b[9;80H<\x1b[?25h"); }},
      {"an erase to the end of a row", [&] { f.feed("\x1b[2;4H\x1b[K"); }},
      {"a row written whole",
       [&] {
         f.feed("\x1b[12;1H 1234 root  20  0 S  3.0  0.1  0:01.20 \x1b[1mtop\x1b[0m   AV To");
       }},
      {"the same row again with numbers changed far apart",
       [&] {
         f.feed("\x1b[12;1H 1234 root  20  0 R 13.5  0.1  0:01.30 \x1b[1mtop\x1b[0m   VA oT");
       }},
      {"slanted letters and pairs that kern",
       [&] { f.feed("\x1b[13;1H\x1b[3mWAVE fjord\x1b[0m AVAV Ty.\x1b[13;3HX\x1b[13;16Hy"); }},
      {"a coloured background", [&] { f.feed("\x1b[10;3H\x1b[42m  wide  \x1b[0m"); }},
      {"faint, inverse and coloured text on colours",
       [&] {
         f.feed(
             "\x1b[11;1H\x1b[2mfaint\x1b[0m \x1b[7minverse\x1b[0m \x1b[33;44myellow on "
             "blue\x1b[0m");
       }},
      {"a letter of each changes",
       [&] { f.feed("\x1b[11;2HA\x1b[11;9H\x1b[7mX\x1b[11;18H\x1b[33;44mQ\x1b[0m"); }},
      // Glyphs are copied only in pens drawn before: these are the third runs in theirs.
      {"and again, a pen's neighbour left as it was",
       [&] { f.feed("\x1b[11;3HW\x1b[11;10H\x1b[7mM\x1b[11;19H\x1b[33;44mW\x1b[0m"); }},
      {"wide characters", [&] { f.feed("\x1b[7;1H\xe4\xb8\xad\xe6\x96\x87 text"); }},
      {"marks stacked over a letter under a row of text",
       [&] { f.feed("\x1b[6;1HE\xcc\x81\xcc\x81\xcc\x81 \xc3\x85 \xf0\x9f\x98\x80"); }},
      {"the stacked marks go", [&] { f.feed("\x1b[6;1H\x1b[2K"); }},
      {"an input method composes",
       [&] {
         QInputMethodEvent compose("\u4e2d\u6587", {});
         QApplication::sendEvent(f.view.get(), &compose);
         f.settle();
       }},
      {"the composition ends",
       [&] {
         QInputMethodEvent done;
         QApplication::sendEvent(f.view.get(), &done);
         f.settle();
       }},
      {"the cursor moves alone", [&] { f.feed("\x1b[20;40H"); }},
      {"the cursor hides", [&] { f.feed("\x1b[?25l"); }},
      {"the cursor shows again elsewhere", [&] { f.feed("\x1b[3;3H\x1b[?25h"); }},
      {"rows scroll",
       [&] {
         f.feed("\x1b[24;1H");
         for (int i = 0; i < 5; ++i) f.feed("\r\nscrolled " + std::to_string(i));
       }},
      {"a selection dragged over two rows",
       [&] {
         drag({2, 20}, {12, 21});
       }},
      {"output under the selection", [&] { f.feed("\x1b[21;1Hnew"); }},
      {"a click ends the selection",
       [&] {
         drag({30, 5}, {30, 5});
       }},
      {"the cursor blinks off", [&] { f.step(std::chrono::milliseconds(600)); }},
      {"the focus leaves",
       [&] {
         f.view->clearFocus();
         f.settle();
       }},
      {"matches of a search",
       [&] {
         f.view->open_find();
         auto* bar = f.view->find_bar();
         QTest::keyClicks(bar->input(), "scrolled");
         ASSERT_TRUE(testing::await([&] { return bar->status.complete && bar->status.total; }));
         ASSERT_FALSE(f.view->terminal().search_spans().empty());
       }},
      {"the search narrows to one match",
       [&] {
         auto* bar = f.view->find_bar();
         QTest::keyClicks(bar->input(), " 3");
         ASSERT_TRUE(
             testing::await([&] { return bar->status.complete && bar->status.total == 1; }));
       }},
      {"the search ends",
       [&] {
         f.view->close_find();
         f.settle();
       }},
      {"the screen clears", [&] { f.feed("\x1b[H\x1b[2J"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    frame();
    EXPECT_EQ(differing(shown_rgb(), full()), 0);
    // The find bar is a widget of its own, which the painter does not draw.
    if (!f.view->find_open()) {
      EXPECT_EQ(differing(shown_rgb(), drawn()), 0);
    }
  }
}

// A glyph is copied only where all it covers holds one colour: the ink of a slanted letter at the
// end of a coloured run reaches into the plain cell beside it, where a copy made over the run's
// colour would paint that colour. The letters are first drawn often enough on the colour alone
// for their face to be trusted and their pen and pixels kept, then beside plain cells.
TEST_P(Damage, SlantedLettersBesideAnotherBackgroundAreDrawnOverWhatIsThere) {
  // The rows around stay red, so that the ink of the letters falls on nothing else.
  f.feed("\x1b[41m\x1b[2;1H\x1b[2K\x1b[4;1H\x1b[2K\x1b[0m");
  for (int round = 0; round < 32; ++round) {
    SCOPED_TRACE(round);
    const std::string c(6, round % 2 ? 'j' : 'f');
    if (round < 16) {
      f.feed("\x1b[3;1H\x1b[41m\x1b[2K\x1b[3m" + c + c + "\x1b[0m");
    } else {
      f.feed("\x1b[3;1H\x1b[2K\x1b[3;41m" + c + "\x1b[0;3m" + c + "\x1b[0m");
    }
    frame();
    ASSERT_EQ(differing(shown_rgb(), full()), 0);
  }
}

TEST_P(Damage, RowsThatDidNotChangeAreNotRepaintedAndNothingChangedPaintsNothing) {
  f.feed("\x1b[?25lone\r\ntwo\r\nthree");
  frame();
  // A mark the view did not draw, on a row far from the change: it stays while other rows are
  // repainted, so those repaints do not cover the whole view.
  const QPoint mark(int(kPadX + 60 * f.view->cell().first), row_y(20));
  {
    QPainter p(&shown());
    p.fillRect(QRect(mark, QSize(3, 3)), Qt::magenta);
  }
  const QRgb magenta = shown().pixel(mark);
  f.feed("\x1b[1;1Hnew");
  frame();
  EXPECT_EQ(shown().pixel(mark), magenta);
  EXPECT_EQ(differing(shown_rgb(), full()), 9) << "the mark, and only it, differs";

  // The same text written again over itself: no paint at all.
  const uint64_t before = f.view->paints();
  f.feed("\x1b[2;1Htwo\x1b[3;1Hthree");
  frame();
  f.step(std::chrono::milliseconds(100));
  EXPECT_EQ(f.view->paints(), before);
}

INSTANTIATE_TEST_SUITE_P(Ligatures, Damage, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace tarnwick::terminal_view
