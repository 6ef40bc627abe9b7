/*
 * Types, pastes and replaces text in a shown CodeEditor, then checks the colours, the wrapping and
 * the gutter that result. Colours from the parser arrive through the event loop, so the tests wait
 * with process_until and read them back as text with runs(). The expected text is built from the
 * scheme of the current look, so it follows a change of look. Where colours must change at once,
 * the check comes before any event is processed. The gutter is judged by its pixels. The look is
 * shared beyond a single editor, so the test that installs another one puts the old one back.
 */
#include "terminal/ui/code_editor.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>

#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::ui {
namespace {

// Handles events in slices of up to 10 ms until done() holds or 10 seconds have passed. The final
// call to done() decides the result, so a condition met in the last slice still counts.
template <class F>
bool process_until(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// The colour runs of one line as text: "#rrggbb[text] …", so a case reads like the line.
std::string runs(const QTextBlock& b) {
  std::string out;
  // These are the formats laid over the line by its layout, not character formats stored in the
  // document. They are copied and sorted by start so that the text does not depend on the order
  // they were added in. A line without any gives an empty string, which the tests take as not
  // highlighted.
  auto formats = b.layout()->formats();
  std::sort(formats.begin(), formats.end(),
            [](const auto& x, const auto& y) { return x.start < y.start; });
  for (const auto& f : formats) {
    if (!out.empty()) out += ' ';
    out += f.format.foreground().color().name().toStdString() + '[' +
           b.text().mid(f.start, f.length).toStdString() + ']';
  }
  return out;
}

// Writes a colour the same way runs() does, so the two can be compared as strings.
std::string hex(theme::Color c) { return qcolor(c).name().toStdString(); }

// Lines of a JSON array of objects: {"k0": 0}, …
QString json_lines(int n) {
  QString s = "[\n";
  for (int i = 0; i < n; ++i) s += QString("{\"k%1\": %1},\n").arg(i);
  // The empty object closes the list after the last comma, which keeps the text valid JSON.
  return s + "{}]\n";
}

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.resize(400, 200);
    // Lines are formatted as they come into view, so the editor needs a real size and has to be
    // shown.
    editor.show();
  }
  QTextBlock line(int n) { return editor.document()->findBlockByNumber(n); }
  const theme::TerminalScheme& scheme() { return look::current().scheme(); }
  // What runs() gives for a line of json_lines: the key with its quotes, then the number; braces,
  // colon and comma have no run. The prefix goes inside the quotes, so 2 with "new" stands for the
  // key "newk2".
  std::string key_and_number(int n, const std::string& prefix = "") {
    return hex(scheme().ansi[1]) + "[\"" + prefix + "k" + std::to_string(n) + "\"] " +
           hex(scheme().ansi[3]) + "[" + std::to_string(n) + "]";
  }
  CodeEditor editor;
};

TEST_F(Editor, FormatsTheLinesThatComeIntoView) {
  editor.set_language("json");
  editor.setPlainText(json_lines(3000));
  ASSERT_TRUE(editor.highlighting());
  ASSERT_TRUE(process_until([&] { return !runs(line(1)).empty(); }));
  EXPECT_EQ(runs(line(1)), key_and_number(0));
  EXPECT_EQ(runs(line(2500)), "") << "a line far below the view is not formatted yet";

  editor.setTextCursor(QTextCursor(line(2500)));
  editor.centerCursor();
  ASSERT_TRUE(process_until([&] { return !runs(line(2500)).empty(); }));
  EXPECT_EQ(runs(line(2500)), key_and_number(2499));
}

TEST_F(Editor, EditsMoveTheColoursAtOnceAndTheParserFollows) {
  editor.set_language("json");
  editor.setPlainText(json_lines(20));
  ASSERT_TRUE(process_until([&] { return !runs(line(3)).empty(); }));

  // Typed inside a key: the key's colour stretches over it before any answer comes.
  QTextCursor c(line(3));
  // Two characters in, past the brace and the opening quote, so the text lands in front of the k.
  c.setPosition(line(3).position() + 2);
  c.insertText("new");
  EXPECT_EQ(runs(line(3)), key_and_number(2, "new"));

  // A new line before the view's lines moves them all down; each keeps its colours.
  QTextCursor(line(0)).insertText("\n");
  EXPECT_EQ(runs(line(5)), key_and_number(3));
  ASSERT_TRUE(process_until([&] { return runs(line(2)) == key_and_number(0); }));
  EXPECT_EQ(runs(line(4)), key_and_number(2, "new"));

  // A number made a string takes the string's colour once the parser has seen it: moving
  // spans alone cannot give it.
  QTextCursor q(line(6));
  q.setPosition(line(6).position() + 7);
  q.setPosition(line(6).position() + 8, QTextCursor::KeepAnchor);
  q.insertText("\"x\"");
  const std::string string_run = hex(scheme().ansi[2]) + "[\"x\"]";
  ASSERT_TRUE(process_until([&] { return runs(line(6)).ends_with(string_run); })) << runs(line(6));
}

TEST_F(Editor, PlainTextAndLargeTextsAreNotHighlighted) {
  editor.set_language("json");
  editor.setPlainText(json_lines(10));
  ASSERT_TRUE(process_until([&] { return !runs(line(1)).empty(); }));
  editor.set_language("text");
  EXPECT_FALSE(editor.highlighting());
  EXPECT_EQ(runs(line(1)), "") << "turning highlighting off clears the colours";
  editor.set_language("");
  EXPECT_FALSE(editor.highlighting());
  editor.set_language("c");  // no grammar
  EXPECT_FALSE(editor.highlighting());

  // The limit counts UTF-8 bytes: 4 MiB of text is highlighted, one byte more is not (typed or
  // set), and neither is a text of fewer characters that takes more bytes.
  const QString line_of_16 = "{\"k\": 1234567},\n";
  // The line is 16 bytes long with its newline, so 262144 copies come to exactly 4 MiB.
  const QString exactly = line_of_16.repeated(CodeEditor::MAX_HIGHLIGHTED / 16);
  editor.set_language("json");
  editor.setPlainText(exactly);
  EXPECT_TRUE(editor.highlighting());
  QTextCursor end(editor.document());
  end.movePosition(QTextCursor::End);
  end.insertText("x");
  EXPECT_FALSE(editor.highlighting()) << "grown past the limit";
  editor.setPlainText(exactly + " ");
  EXPECT_FALSE(editor.highlighting());
  // This character takes three bytes in UTF-8: 1398102 of them make 4194306 bytes, two over the
  // limit, though the count of characters is far below it.
  editor.setPlainText(QString(CodeEditor::MAX_HIGHLIGHTED / 3 + 1, QChar(0x4E2D)));
  EXPECT_FALSE(editor.highlighting());
  // Off until the text is replaced by one within the limit.
  editor.setPlainText(json_lines(10));
  EXPECT_TRUE(editor.highlighting());
}

TEST_F(Editor, ColoursFollowTheLook) {
  const Look before = look::current();
  editor.set_language("json");
  editor.setPlainText(json_lines(10));
  ASSERT_TRUE(process_until([&] { return !runs(line(1)).empty(); }));
  Look other = before;
  other.light = false;
  other.dark_scheme = theme::BUILTIN_SCHEMES[theme::BUILTIN_SCHEMES.size() - 1];
  // Without a different key colour the test would prove nothing. It stands before install(), so
  // returning here leaves the shared look untouched.
  ASSERT_NE(other.dark_scheme->ansi[1], before.scheme().ansi[1]);
  look::install(other);
  editor.look_changed();
  // key_and_number reads the scheme just installed, and no event has been processed, so
  // look_changed() itself has to recolour the lines.
  EXPECT_EQ(runs(line(1)), key_and_number(0));
  look::install(before);
}

TEST_F(Editor, ALongLineMakesTheTextWrapAnywhereUntilItIsReplaced) {
  const QString longest_between_words(CodeEditor::LONG_LINE, QChar('x'));
  // The steps run in order on one editor and each starts from the text the last one left.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool anywhere;
  } steps[] = {
      {"lines up to the limit", [&] { editor.setPlainText("a\n" + longest_between_words); }, false},
      {"one character more, typed",
       [&] {
         QTextCursor c(line(1));
         c.insertText("y");
       },
       true},
      {"it stays so while the text is edited",
       [&] {
         QTextCursor c(line(0));
         c.insertText("b");
       },
       true},
      {"a new text of ordinary lines", [&] { editor.setPlainText("short\nlines\n"); }, false},
      {"a long line pasted in the middle",
       [&] {
         QTextCursor c(line(1));
         // The newline makes the pasted text a line of its own, with ordinary lines before and
         // after it.
         c.insertText(QString(CodeEditor::LONG_LINE + 1, 'z') + "\n");
       },
       true},
      {"a new text whose last line is long",
       [&] { editor.setPlainText("x\n" + QString(CodeEditor::LONG_LINE + 1, 'q')); }, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    // Lets anything the editor has posted to the event loop run before its state is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.wraps_anywhere(), s.anywhere);
  }
}

TEST_F(Editor, SoftWrapIsOnAtFirst) {
  EXPECT_TRUE(editor.soft_wrap());
  editor.set_soft_wrap(false);
  EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
  // With wrapping off, a line this long gives the scroll bar a range, so the view can be moved
  // right before wrapping is turned on again.
  editor.setPlainText(QString(2000, 'x'));
  editor.horizontalScrollBar()->setValue(editor.horizontalScrollBar()->maximum());
  editor.set_soft_wrap(true);
  EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(editor.horizontalScrollBar()->value(), 0);
}

// How far the farthest pixel of rows [top, top + height) of the gutter is from its background:
// 0 where nothing is drawn.
int ink(const QImage& img, int top, int height, QColor background) {
  // The difference is summed over red, green and blue. Rows outside the image are cut off, so a
  // range wholly outside gives 0. Rows count image pixels while callers pass widget coordinates;
  // the two agree at one device pixel per pixel.
  int most = 0;
  for (int y = std::max(0, top); y < std::min(img.height(), top + height); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      most = std::max(most, std::abs(c.red() - background.red()) +
                                std::abs(c.green() - background.green()) +
                                std::abs(c.blue() - background.blue()));
    }
  return most;
}

TEST_F(Editor, TheGutterNumbersEachLineOnceAndBrightensTheCursorsLine) {
  const QColor background = qcolor(look::current().panel_palette(false).panel);
  auto row_of = [&](int n) { return editor.cursorRect(QTextCursor(line(n))).top(); };
  const int h = QFontMetrics(editor.font()).height();
  // Line 2 wraps over several rows: only its first carries a number.
  editor.setPlainText("one\ntwo\n" + QString(400, 'w') + "\nfour\n");
  QCoreApplication::processEvents();
  EXPECT_EQ(editor.viewport()->geometry().left(), editor.gutter()->geometry().right() + 1)
      << "the text starts where the gutter ends";
  QImage img = editor.gutter()->grab().toImage();
  const int on_cursor = ink(img, row_of(0), h, background);
  const int other = ink(img, row_of(1), h, background);
  EXPECT_GT(other, 0) << "every line has a number";
  EXPECT_GT(on_cursor, other) << "the cursor's line is brighter";
  QTextCursor end_of_wrapped(line(2));
  end_of_wrapped.movePosition(QTextCursor::EndOfBlock);
  // Makes sure the line really covers more than two further rows; otherwise the row checked below
  // could belong to the next line and carry its number.
  ASSERT_GT(editor.cursorRect(end_of_wrapped).top(), row_of(2) + 2 * h);
  EXPECT_GT(ink(img, row_of(2), h, background), 0);
  EXPECT_EQ(ink(img, row_of(2) + h, h, background), 0) << "a wrapped line is numbered once";

  editor.setTextCursor(QTextCursor(line(1)));
  QCoreApplication::processEvents();
  img = editor.gutter()->grab().toImage();
  EXPECT_GT(ink(img, row_of(1), h, background), ink(img, row_of(0), h, background))
      << "the brighter number follows the cursor";

  // At least three digits wide; wider once the numbers need more.
  const int narrow = editor.gutter_width();
  // The text after the last newline is a line too: 998 copies make 999 lines, still three digits,
  // and 999 copies make 1000.
  editor.setPlainText(QString("x\n").repeated(998));
  EXPECT_EQ(editor.gutter_width(), narrow);
  editor.setPlainText(QString("x\n").repeated(999));
  EXPECT_GT(editor.gutter_width(), narrow);
  EXPECT_EQ(editor.gutter()->width(), editor.gutter_width());
}

}  // namespace
}  // namespace tarnwick::ui
