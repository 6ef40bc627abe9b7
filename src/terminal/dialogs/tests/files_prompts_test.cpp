// The files tab's three prompts: the name check, the permission editors that share one mode,
// and the conflict question's subtitle, buttons and answers; driven through their widgets where
// a click or Enter is the point.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/files/conflict_prompt.hpp"
#include "terminal/dialogs/files/mode_prompt.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::dialogs::files {
namespace {

class FilesPrompts : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  void show(Dialog& d) {
    window.resize(900, 700);
    d.element()->setParent(&window);
    d.element()->resize(800, 600);
    window.show();
    QApplication::processEvents();
  }
  template <class T = QWidget>
  T* named(const QString& name) {
    return window.findChild<T*>(name);
  }
  void click(const QString& name) {
    auto* w = named(name);
    ASSERT_TRUE(w) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
  }
  QWidget window;
};

TEST_F(FilesPrompts, NamesAreTrimmedAndASlashADotNameOrAControlCharacterRefused) {
  using K = NameCheck::Kind;
  struct Case {
    const char* typed;
    K kind;
    const char* name;
  } cases[] = {
      {"  notes.txt  ", K::Name, "notes.txt"},
      {"   ", K::Nothing, ""},
      {"", K::Nothing, ""},
      {"a/b", K::Bad, ""},
      {"/", K::Bad, ""},
      {".", K::Bad, ""},
      {"..", K::Bad, ""},
      {"...", K::Name, "..."},
      {".config", K::Name, ".config"},
      {"a b", K::Name, "a b"},
      {"\xc2\xa0x\xc2\xa0", K::Name, "x"},
      {"back\\slash", K::Name, "back\\slash"},
      // A pasted line break shows as a space in the field but would make another name.
      {"two\nlines", K::Control, ""},
      {"tab\there", K::Control, ""},
      {"del\x7f", K::Control, ""},
      {"c1\xc2\x9bx", K::Control, ""},
      {"trailing\n", K::Name, "trailing"},
      {"\xe6\x96\x87\xe4\xbb\xb6", K::Name, "\xe6\x96\x87\xe4\xbb\xb6"},
  };
  for (const auto& c : cases) {
    auto got = check_name(c.typed);
    EXPECT_EQ(got.kind, c.kind) << c.typed;
    EXPECT_EQ(got.name, c.name) << c.typed;
  }

  auto prompt = NamePrompt::make("Rename", "Rename", "old.txt");
  std::vector<NameEvent> seen;
  auto sub = prompt->events().subscribe([&](const NameEvent& e) { seen.push_back(e); });
  show(*prompt);
  EXPECT_EQ(prompt->name_input()->text(), "old.txt");
  prompt->name_input()->setText("bad/name");
  QTest::keyClick(prompt->name_input(), Qt::Key_Return);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(prompt->error_text(), "The name cannot be empty or contain /");
  prompt->name_input()->setText(QString::fromUtf8("two\nlines"));
  QTest::keyClick(prompt->name_input(), Qt::Key_Return);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(prompt->error_text(),
            "A name cannot contain control characters: this one holds U+000A, shown as \u240a");
  prompt->name_input()->setText(" good ");
  QTest::keyClick(prompt->name_input(), Qt::Key_Return);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::get<name_event::Submit>(seen[0]).name, "good");
  EXPECT_TRUE(prompt->error_text()) << "the old line stays until the owner closes the prompt";
  prompt->set_error("An item with this name already exists");
  EXPECT_EQ(named<ui::controls::Text>("name-error")->text(),
            "An item with this name already exists");
  click("ok");
  ASSERT_EQ(seen.size(), 2u);
  prompt->escape();
  click("cancel");
  EXPECT_EQ(std::count_if(
                seen.begin(), seen.end(),
                [](const NameEvent& e) { return std::holds_alternative<name_event::Cancel>(e); }),
            2);
  EXPECT_FALSE(prompt->closes_on_outside_click());

  // A name holding control characters shows them, so the refusal names what the user sees;
  // one mended in the box goes through.
  // The refusal names the first control character the name really holds, by number and picture.
  const struct {
    const char* name;
    const char* shown;
    const char* refusal;
  } named_with[] = {
      {"two\nlines", "two\xe2\x90\x8alines", "U+000A, shown as \u240a"},
      {"tab\tand\x7f",
       "tab\xe2\x90\x89"
       "and\xe2\x90\xa1",
       "U+0009, shown as \u2409"},
      {"bad\x01name\tx.txt", "bad\u2401name\u2409x.txt", "U+0001, shown as \u2401"},
      {"del\x7f", "del\u2421", "U+007F, shown as \u2421"},
      {"c1\xc2\x9bx", "c1\xe2\x90\xa6x", "U+009B, shown as \u2426"},
      {"plain \xe6\x96\x87", "plain \xe6\x96\x87", ""},
  };
  for (const auto& c : named_with) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown_name(c.name), c.shown);
    auto rename = NamePrompt::make("Rename", "Rename", c.name);
    std::vector<NameEvent> heard;
    auto listened = rename->events().subscribe([&](const NameEvent& e) { heard.push_back(e); });
    show(*rename);
    EXPECT_EQ(rename->name_input()->text().toStdString(), c.shown);
    QTest::keyClick(rename->name_input(), Qt::Key_Return);
    if (has_control(c.name)) {
      EXPECT_TRUE(heard.empty());
      EXPECT_EQ(
          rename->error_text(),
          std::string("A name cannot contain control characters: this one holds ") + c.refusal);
    } else {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(std::get<name_event::Submit>(heard[0]).name, c.name);
    }
  }
}

// In every language the refusal names the character the name holds, not a line break it lacks.
TEST_F(FilesPrompts, TheControlRefusalNamesTheCharacterInEachLanguage) {
  const struct {
    i18n::Locale locale;
    const char* line_break;  // the old example's words, wrong for a name holding SOH
  } cases[] = {
      {i18n::Locale::en, "line break"}, {i18n::Locale::ja, "改行"},    {i18n::Locale::ko, "줄바꿈"},
      {i18n::Locale::zh_cn, "换行"},    {i18n::Locale::zh_tw, "換行"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale.tag()));
    i18n::set_locale(c.locale);
    auto rename = NamePrompt::make("Rename", "Rename", "bad\x01name\tx.txt");
    show(*rename);
    QTest::keyClick(rename->name_input(), Qt::Key_Return);
    ASSERT_TRUE(rename->error_text());
    const std::string& said = *rename->error_text();
    EXPECT_NE(said.find("U+0001"), std::string::npos) << said;
    EXPECT_NE(said.find("\u2401"), std::string::npos) << said;
    EXPECT_EQ(said.find("U+0009"), std::string::npos) << "the first one only: " << said;
    EXPECT_EQ(said.find(c.line_break), std::string::npos) << said;
  }
}

// The control pictures are the monospaced face's own glyphs, two or three pixels high in the
// box: as the box draws them they stand as high as the name's small letters, and the marks
// follow the pictures as the name is edited.
TEST_F(FilesPrompts, TheBoxDrawsControlPicturesAsHighAsALetter) {
  // On a dark ground the ink is what is drawn in the text's colour (the mark's tint is not).
  window.setAutoFillBackground(true);
  QPalette dark = window.palette();
  dark.setColor(QPalette::Window, Qt::black);
  window.setPalette(dark);
  auto ink_height = [](QLineEdit* input) {
    // The box draws on a clear ground: its drawing laid on black.
    // (the caret aside: it is drawn in the text's colour too).
    input->clearFocus();
    QImage shot(input->size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    input->render(&shot);
    const QColor text = input->palette().color(QPalette::Text);
    int top = shot.height(), bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::max({std::abs(c.red() - text.red()), std::abs(c.green() - text.green()),
                      std::abs(c.blue() - text.blue())}) < 90) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    return bottom < top ? 0 : bottom - top + 1;
  };
  std::vector<std::shared_ptr<NamePrompt>> open;
  auto box = [&](const char* name) {
    if (!open.empty()) open.back()->element()->hide();
    open.push_back(NamePrompt::make("Rename", "Rename", name));
    show(*open.back());
    return open.back()->name_input();
  };
  const int letter = ink_height(box("xxxx"));
  ASSERT_GT(letter, 0);
  for (const char* name : {"\x01\x01", "\t\t", "\x1b\x1b", "\x7f\x7f", "\xc2\x9b"}) {
    QLineEdit* input = box(name);
    EXPECT_GE(ink_height(input), letter) << shown_name(name);
    EXPECT_EQ(input->text().toStdString(), shown_name(name)) << "the text stays the picture";
  }
  // Typed before the pictures, the marks move with them; the pictures deleted, none is left.
  QLineEdit* input = box("\x01\x01");
  input->setFocus();
  input->setCursorPosition(0);
  QTest::keyClicks(input, "ab");
  EXPECT_EQ(input->text().toStdString(), "ab" + shown_name("\x01\x01"));
  EXPECT_EQ(ink_height(input), ink_height(box("ab\x01\x01")));
  input =
      box("\x01"
          "ab");
  input->setFocus();
  input->setCursorPosition(0);
  QTest::keyClick(input, Qt::Key_Delete);
  ASSERT_EQ(input->text(), QStringLiteral("ab"));
  EXPECT_EQ(ink_height(input), ink_height(box("ab")));
}

TEST_F(FilesPrompts, TheBoxesAndTheOctalFieldEditOneMode) {
  struct Parse {
    const char* typed;
    std::optional<std::uint32_t> mode;
  } parses[] = {{"755", 0755},   {"+644", 0644}, {"0644", 0644}, {" 644 ", 0644},
                {"7777", 07777}, {"10000", {}},  {"8", {}},      {"-1", {}},
                {"+", {}},       {"", {}},       {"6 44", {}},   {"0000000755", 0755}};
  for (const auto& c : parses) EXPECT_EQ(parse_octal_mode(c.typed), c.mode) << c.typed;
  EXPECT_EQ(octal_text(0644), "644");
  EXPECT_EQ(octal_text(7), "007");
  EXPECT_EQ(octal_text(04755), "755");

  auto prompt = ModePrompt::make("run.sh", 04755);
  std::vector<ModeEvent> seen;
  auto sub = prompt->events().subscribe([&](const ModeEvent& e) { seen.push_back(e); });
  show(*prompt);
  EXPECT_FALSE(named<ui::controls::Text>("dialog-subtitle")) << "no note on a plain file";
  EXPECT_EQ(prompt->octal_input()->text(), "755");
  EXPECT_EQ(named<ui::controls::Text>("mode-string")->text(), "rwxr-xr-x");
  click("mode4");  // group write
  EXPECT_EQ(prompt->mode(), 04775u) << "a tick keeps the set-user-id bit";
  EXPECT_EQ(prompt->octal_input()->text(), "775");
  click("apply");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::get<mode_event::Apply>(seen[0]).mode, 04775u);

  QTest::keyClicks(prompt->octal_input(), "");
  prompt->octal_input()->clear();
  QTest::keyClicks(prompt->octal_input(), "755");
  EXPECT_EQ(prompt->mode(), 0755u) << "typed digits replace all twelve bits";
  prompt->octal_input()->clear();
  QTest::keyClicks(prompt->octal_input(), "9");
  EXPECT_EQ(prompt->mode(), 0755u) << "an invalid text leaves the last valid mode";
  QTest::keyClick(prompt->octal_input(), Qt::Key_Return);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::get<mode_event::Apply>(seen[1]).mode, 0755u);
  click("mode8");
  click("mode8");
  EXPECT_EQ(prompt->mode(), 0755u);
  EXPECT_EQ(prompt->octal_input()->text(), "755");
  prompt->escape();
  EXPECT_TRUE(std::holds_alternative<mode_event::Cancel>(seen.back()));

  // On a link the note says whose bits these are.
  auto on_link = ModePrompt::make("key-link", 0600, "the note");
  show(*on_link);
  ASSERT_TRUE(named<ui::controls::Text>("dialog-subtitle"));
  EXPECT_EQ(named<ui::controls::Text>("dialog-subtitle")->text(), "the note");
  EXPECT_EQ(on_link->octal_input()->text(), "600");
}

TEST_F(FilesPrompts, TheConflictQuestionSaysWhereAndOffersWhatTheJobCanDo) {
  struct Case {
    bool on_server, is_dir, can_replace;
    const char* subtitle;
    const char* third;  // none: two buttons
  } cases[] = {
      {false, false, true, "The local folder already has a file with this name.", "Overwrite"},
      {false, true, true, "The local folder already has a folder with this name.", "Merge"},
      {true, false, true, "The server folder already has a file with this name.", "Overwrite"},
      {true, true, false, "The server folder already has a folder with this name.", nullptr},
  };
  for (const auto& c : cases) {
    auto prompt = ConflictPrompt::make("report.txt", c.is_dir, c.can_replace, c.on_server);
    EXPECT_EQ(prompt->subtitle(), c.subtitle);
    show(*prompt);
    EXPECT_EQ(named("overwrite") != nullptr, c.third != nullptr) << c.subtitle;
    EXPECT_TRUE(named("skip") && named("rename"));
    delete prompt->element();
  }
  // Asked again because the name leads elsewhere now: the new place, as a name is shown.
  auto moved = ConflictPrompt::make("keys", false, true, true, "/home/u/.ssh/\u202Ekeys\n");
  EXPECT_EQ(moved->subtitle(),
            "The name now leads to \u201C/home/u/.ssh/\uFFFDkeys\u240A\u201D, "
            "not where it led when you were first asked.");
  // The folder chosen for an upload leads elsewhere now: the place is named, and the answer is
  // only a no or an upload there, for this item alone.
  auto folder = ConflictPrompt::make("authorized_keys", false, true, true, "/home/u/.ssh", true);
  EXPECT_EQ(folder->title(), "Upload \u201Cauthorized_keys\u201D into another folder?");
  EXPECT_EQ(folder->subtitle(),
            "The folder you chose now leads to \u201C/home/u/.ssh\u201D, not "
            "where it led when you chose it.");
  show(*folder);
  EXPECT_TRUE(named("skip") && named("overwrite"));
  EXPECT_FALSE(named("rename") || named("for-rest"));
  delete folder->element();
  // A folder another account can change, on an account without a shell: the folder is named
  // and the answer is a no or a go on, never remembered.
  auto open = ConflictPrompt::make("notes.txt", false, true, true, "/srv/shared", true, true);
  EXPECT_EQ(open->title(), "Another account can change \u201C/srv/shared\u201D");
  EXPECT_EQ(open->subtitle(), std::string(i18n::t(i18n::Key::files_shared_body)));
  show(*open);
  EXPECT_TRUE(named("skip") && named("overwrite"));
  EXPECT_FALSE(named("rename") || named("for-rest"));
  delete open->element();
  auto prompt = ConflictPrompt::make("a", false, true, false);
  std::vector<ConflictEvent> seen;
  auto sub = prompt->events().subscribe([&](const ConflictEvent& e) { seen.push_back(e); });
  show(*prompt);
  click("for-rest");
  click("rename");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].choice, transfer::Choice::KeepBoth);
  EXPECT_TRUE(seen[0].rest);
  click("for-rest");
  click("overwrite");
  EXPECT_EQ(seen[1].choice, transfer::Choice::Overwrite);
  EXPECT_FALSE(seen[1].rest);
  click("for-rest");
  prompt->escape();
  EXPECT_EQ(seen[2].choice, transfer::Choice::Skip);
  EXPECT_TRUE(seen[2].rest);
  prompt->enter();
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace tarnwick::dialogs::files
