// The secret field driven by keys, clicks and pastes: what it keeps, what it reports and what
// it never lets out.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/ui/secret_field.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::ui {
namespace {

// Each test gets a shown window with the field focused, since key handling and the focus tests
// depend on it. The window owns both child widgets, and the spies, declared after it, are
// destroyed first, while the field they watch still exists.
struct SecretFixture : ::testing::Test {
  QWidget window;
  SecretField* field = nullptr;
  QWidget* elsewhere = nullptr;
  std::unique_ptr<QSignalSpy> changed, submitted;

  void SetUp() override {
    window.resize(320, 100);
    field = new SecretField(&window);
    field->setGeometry(10, 10, 260, 32);
    elsewhere = new QWidget(&window);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setGeometry(10, 60, 40, 20);
    changed = std::make_unique<QSignalSpy>(field, &SecretField::changed);
    submitted = std::make_unique<QSignalSpy>(field, &SecretField::submitted);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
  }
  // Events arrive after the handler returned.
  int changes() {
    // The count runs from the start of the test, so tests that care about one step take the
    // difference from an earlier reading.
    QCoreApplication::processEvents();
    return static_cast<int>(changed->count());
  }
  // Each character as a key press carrying its text, as the platform delivers typed text.
  void type(const char* text) {
    // Goes one UTF-16 unit at a time, so characters that need two units, such as the emoji, are
    // put in with set() instead. ASCII letters get their key code, b giving Key_A + 1, and the
    // rest carry only their text.
    for (QChar c : QString::fromUtf8(text)) {
      const int k =
          c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0;
      QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(field, &press);
    }
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(field, k, m); }
  std::string text() const { return std::string(field->text()); }
};

TEST_F(SecretFixture, TypingAndBackspace) {
  type("abc");
  key(Qt::Key_Backspace);
  key(Qt::Key_Backspace);
  EXPECT_EQ(text(), "a");
  // Three letters and two backspaces make five reports; the two backspaces below bring it to
  // seven.
  EXPECT_EQ(changes(), 5);
  key(Qt::Key_Backspace);
  key(Qt::Key_Backspace);  // already empty: still reported
  EXPECT_EQ(text(), "");
  EXPECT_EQ(changes(), 7);
}

TEST_F(SecretFixture, BackspaceRemovesWholeCharacters) {
  type("aé");
  // The emoji is four bytes of UTF-8 and é is two. Backspace has to take all of them at once, or a
  // broken sequence would be left behind.
  field->set(WipingString("x\xF0\x9F\x94\x91"));  // x and a key emoji
  key(Qt::Key_Backspace);
  EXPECT_EQ(text(), "x");
  field->set(WipingString("né"));
  key(Qt::Key_Backspace);
  EXPECT_EQ(text(), "n");
}

TEST_F(SecretFixture, SelectAllAndWhatFollowsIt) {
  key(Qt::Key_A, Qt::ControlModifier);  // nothing to select
  EXPECT_FALSE(field->all_selected());

  type("old");
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(field->all_selected());
  type("n");
  EXPECT_EQ(text(), "n");  // the typed letter replaced everything

  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Left);
  EXPECT_FALSE(field->all_selected());
  type("m");
  EXPECT_EQ(text(), "nm");  // appended at the end

  key(Qt::Key_Delete);  // nothing after the caret: not consumed, nothing changes
  EXPECT_EQ(text(), "nm");
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Delete);
  EXPECT_EQ(text(), "");

  type("xyz");
  // With Ctrl or Alt held, one Backspace takes all three characters.
  key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(text(), "");
  type("xyz");
  key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(text(), "");
}

TEST_F(SecretFixture, EnterSubmitsAndOtherKeysPassThrough) {
  type("pw");
  key(Qt::Key_Return);
  key(Qt::Key_Enter, Qt::ShiftModifier);
  // The signal is delivered through the event loop, so the count is right only after this. Shift
  // makes no difference to submitting.
  QCoreApplication::processEvents();
  EXPECT_EQ(submitted->count(), 2);
  key(Qt::Key_Escape);
  key(Qt::Key_F2);
  EXPECT_EQ(text(), "pw");
}

TEST_F(SecretFixture, ClipboardGetsNothingAndPastesAreCleaned) {
  QClipboard* cb = QGuiApplication::clipboard();
  type("secret");
  cb->setText("before");
  key(Qt::Key_C, Qt::ControlModifier);
  // Copy and cut empty the clipboard rather than leave "before" there, and cut also keeps the
  // field's text.
  EXPECT_EQ(cb->text(), QString());
  cb->setText("before");
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(cb->text(), QString());
  EXPECT_EQ(text(), "secret");

  // Ctrl+V keeps the text up to the first line break and then drops control characters, so a lone
  // newline inserts nothing.
  struct Case {
    const char* clip;
    const char* result;
  } cases[] = {
      {"first\r\nsecond", "first"},       {"a\tb", "ab"},         {"\n", ""},
      {"no line break", "no line break"}, {"\xC2\x85x\x7F", "x"},  // C1 and DEL are control
                                                                   // characters too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    field->clear();
    // Read after clear(), so that the report from clearing is not counted as the paste's.
    const int before = changes();
    cb->setText(QString::fromUtf8(c.clip));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), c.result);
    EXPECT_EQ(changes() - before, *c.result ? 1 : 0);  // nothing inserted, nothing reported
  }
}

TEST_F(SecretFixture, ShiftInsertPastesTheWholeTextJoined) {
  // Unlike Ctrl+V, this paste does not stop at the line break: the break is dropped and both lines
  // are joined.
  struct Case {
    const char* clip;
    const char* result;
  } cases[] = {{"first\r\nsecond", "firstsecond"}, {"\n", ""}, {"one", "one"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    field->clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(text(), c.result);
  }
  key(Qt::Key_Insert, Qt::NoModifier);  // a bare Insert pastes nothing
  EXPECT_EQ(text(), "one");
}

TEST_F(SecretFixture, RevealAndClearButtons) {
  EXPECT_FALSE(field->clear_button()->isVisible());
  type("abc");
  EXPECT_TRUE(field->clear_button()->isVisible());

  // The tip is shown directly instead of waiting for a hover, and asked for again after the click
  // because its words follow the revealed state.
  motion::show_tip_now(field->show_button());
  ASSERT_TRUE(motion::shown_tip(field->show_button()));
  EXPECT_EQ(motion::shown_tip(field->show_button())->shown_lines().front().text,
            std::string(i18n::t(i18n::Key::secret_show)));
  QTest::mouseClick(field->show_button(), Qt::LeftButton);
  EXPECT_TRUE(field->revealed());
  motion::show_tip_now(field->show_button());
  EXPECT_EQ(motion::shown_tip(field->show_button())->shown_lines().front().text,
            std::string(i18n::t(i18n::Key::secret_hide)));
  // Clicking the button must leave the focus in the field, so typing can go on.
  EXPECT_TRUE(field->hasFocus());

  QTest::mouseClick(field->clear_button(), Qt::LeftButton);
  EXPECT_EQ(text(), "");
  EXPECT_FALSE(field->clear_button()->isVisible());
  EXPECT_TRUE(field->revealed());  // clearing keeps the reveal
}

TEST_F(SecretFixture, LosingFocusDeselects) {
  type("abc");
  key(Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(field->all_selected());
  elsewhere->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(field->all_selected());
  // Getting the focus back does not bring the old selection back.
  field->setFocus();
  EXPECT_FALSE(field->all_selected());

  key(Qt::Key_A, Qt::ControlModifier);
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 16));  // a click deselects too
  EXPECT_FALSE(field->all_selected());
}

TEST_F(SecretFixture, TheTextNeverLeavesTheField) {
  type("hunter2");
  // The input method gets nothing: no text, no length, no selection.
  EXPECT_FALSE(field->testAttribute(Qt::WA_InputMethodEnabled));
  for (auto q : {Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImTextBeforeCursor,
                 Qt::ImTextAfterCursor, Qt::ImCursorPosition, Qt::ImAnchorPosition})
    EXPECT_FALSE(field->inputMethodQuery(q).isValid()) << q;
  EXPECT_FALSE(field->inputMethodQuery(Qt::ImEnabled).toBool());

  // Composition text is ignored; only committed text arrives.
  QInputMethodEvent composing(QStringLiteral("pre"), {});
  // Both events are sent straight to the field, so this checks its own handling even though the
  // input method is turned off for it.
  QCoreApplication::sendEvent(field, &composing);
  EXPECT_EQ(text(), "hunter2");
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("!"));
  QCoreApplication::sendEvent(field, &commit);
  EXPECT_EQ(text(), "hunter2!");

  // Accessibility sees a widget, never its text.
  if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field)) {
    for (auto t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
      EXPECT_FALSE(a->text(t).contains("hunter")) << t;
    // Without a text interface, assistive tools have no call for reading characters or their
    // count.
    EXPECT_EQ(a->textInterface(), nullptr);
  }

  // What was painted is gone from memory after painting, bullets and plain text alike.
  field->grab();
  // grab() paints at once, so the buffer is checked after a real paint. The click then reveals the
  // text, and the second grab covers the plain form.
  EXPECT_TRUE(field->paint_buffer_wiped());
  QTest::mouseClick(field->show_button(), Qt::LeftButton);
  field->grab();
  EXPECT_TRUE(field->paint_buffer_wiped());
}

TEST_F(SecretFixture, SetAndClearFromTheHolder) {
  type("ab");
  key(Qt::Key_A, Qt::ControlModifier);
  // Read after the typing, so the final difference of 2 is one report for set() and one for
  // clear().
  const int before = changes();
  field->set(WipingString("saved"));
  EXPECT_EQ(text(), "saved");
  EXPECT_TRUE(field->all_selected());  // left as it was
  field->clear();
  EXPECT_EQ(text(), "");
  EXPECT_FALSE(field->all_selected());
  EXPECT_EQ(changes() - before, 2);
}

TEST(UiSecretText, FilteringFirstLinesAndCharacters) {
  // Filtering works on decoded characters: C2 9F is one control character and goes as a whole, the
  // two bytes of é stay, and a byte that is not valid UTF-8 is dropped.
  struct Case {
    const char* in;
    const char* filtered;
  } cases[] = {
      {"plain", "plain"},
      {"a\r\nb", "ab"},
      {"\t\x01", ""},
      {"é\xC2\x9F", "é"},
      {"\xFF"
       "ok",
       "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(secret_field::filtered(c.in).view(), c.filtered) << c.in;
  // first_line cuts at the newline and takes one carriage return before it, but does no filtering,
  // so an extra one survives.
  EXPECT_EQ(secret_field::first_line("one\r\ntwo"), "one");
  EXPECT_EQ(secret_field::first_line("one\ntwo"), "one");
  EXPECT_EQ(secret_field::first_line("\r\r\nx"), "\r");  // only one CR goes
  EXPECT_EQ(secret_field::first_line(""), "");

  // Seven bytes, 1 + 2 + 4, count as three characters. pop_char removes one whole character at a
  // time and returns false once nothing is left.
  WipingString w("aé\xF0\x9F\x94\x91");
  EXPECT_EQ(w.chars(), 3u);
  EXPECT_TRUE(w.pop_char());
  EXPECT_EQ(w.view(), "aé");
  EXPECT_TRUE(w.pop_char());
  EXPECT_TRUE(w.pop_char());
  EXPECT_FALSE(w.pop_char());
}

}  // namespace
}  // namespace tarnwick::ui
