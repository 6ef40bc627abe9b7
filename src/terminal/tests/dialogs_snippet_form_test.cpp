// The snippet form on a real window's stack: what a submit makes of the typed texts, the hint
// lines that follow the command as it is typed, the group choices and the run check box, and
// what every key, button and click answers.

#include <QLineEdit>
#include <QPlainTextEdit>

#include "terminal/dialogs/snippet_form/snippet_form.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::snippet_form {
namespace {

using Events = std::vector<SnippetFormEvent>;
using config::Snippet;

// The first and last arguments, id 7 and the run flag, pass through unchanged. Name and note lose
// white space at both ends, including the ideographic space, while the command loses only the line
// breaks at its end, since its spaces may matter to the shell. A name or command with nothing but
// white space gives no snippet at all.
TEST(SnippetFormRead, WhatASubmitKeepsOfTheTypedTexts) {
  struct Case {
    const char* what;
    std::string name, command, note;
    std::optional<Snippet> saved;
  };
  // In "  echo a\n\n  echo b  \r\n" the indent, the empty line in the middle and the two spaces
  // after b survive; just the final \r\n goes. Carriage returns and line feeds are stripped in any
  // mixture.
  const Case cases[] = {
      {"name of spaces", "   ", "df -h", "", std::nullopt},
      {"name of an ideographic space", "\u3000", "df -h", "", std::nullopt},
      {"command of blanks and breaks", "Disk", " \t\n \r\n\n", "", std::nullopt},
      {"both empty", "", "", "", std::nullopt},
      {"spaces around name and note, breaks after the command", "  Disk  ", "df -h\n\n",
       "  where it went \u3000", Snippet{7, "Disk", "df -h", "where it went", true}},
      {"leading spaces and the last line's trailing spaces stay", "Two",
       "  echo a\n\n  echo b  \r\n", "", Snippet{7, "Two", "  echo a\n\n  echo b  ", "", true}},
      {"a note of spaces is none", "Mem", "free -h", "   ", Snippet{7, "Mem", "free -h", "", true}},
      {"breaks in any order at the end", "Mem", "free -h\r\n\r\r\n", "",
       Snippet{7, "Mem", "free -h", "", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(7, c.name, c.command, c.note, true), c.saved) << c.what;
  }
}

// A line break alone does not count: "df -h\n" and a second line of blanks are still one line.
// "\necho b" does count although its first line is empty, because there is text after a break.
TEST(SnippetFormRead, MultiLineOnlyWithTextOnASecondLine) {
  struct Case {
    std::string command;
    bool multi;
  };
  const Case cases[] = {
      {"df -h", false},         {"df -h\n", false},
      {"df -h\n   \t", false},  {"df -h\n\u3000", false},
      {"echo a\necho b", true}, {"\necho b", true},
      {"a\r\nb", true},         {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(multi_line(c.command), c.multi) << c.command;
}

// Its members are public because a test body belongs to a derived class, and C++ does not let that
// class reach protected members through a plain DialogsSnippetForm&, as the lambdas of the way-out
// test do. Events are only recorded, so the form stays on the stack until a test pops it.
class DialogsSnippetForm : public modals::testing::Window {
 public:
  const GroupList groups{{1, "Common"}, {4, "Ops"}, {9, "Databases"}};

  // Showing another form replaces the subscription but keeps the recorded events, so a test that
  // loops over cases clears them itself. Pending events are processed before returning, so that
  // the card is laid out when a test looks at it.
  std::shared_ptr<SnippetForm> show(Snippet s, bool editing, std::uint64_t group, GroupList list) {
    auto d = SnippetForm::make(std::move(s), editing, group, std::move(list));
    sub = d->events().subscribe([this](const SnippetFormEvent& e) { events.push_back(e); });
    stack.push(modal(d));
    QApplication::processEvents();
    return d;
  }
  // Id 12 and group 4 return in the saved event, which lets tests tell that both were carried
  // through.
  std::shared_ptr<SnippetForm> show_new() { return show(Snippet{12}, false, 4, groups); }

  QWidget* card() const { return stack.card_box(); }
  QWidget* named(const QString& name) const { return find(card(), name); }
  // Gives null both when the name is not found and when the widget is not a text, so tests assert
  // on it before reading.
  ui::controls::Text* text(const QString& name) const {
    return dynamic_cast<ui::controls::Text*>(named(name));
  }
  // The ids of the chosen group choices as drawn.
  std::vector<std::uint64_t> chosen() const {
    std::vector<std::uint64_t> out;
    for (auto* w : card()->findChildren<QWidget*>()) {
      auto* g = dynamic_cast<GroupChoice*>(w);
      if (g && g->isVisible() && g->chosen())
        out.push_back(g->objectName().mid(QStringLiteral("snippet-group-").size()).toULongLong());
    }
    return out;
  }
  int choices() const {
    int n = 0;
    for (auto* w : card()->findChildren<QWidget*>())
      if (dynamic_cast<GroupChoice*>(w) && w->isVisible()) ++n;
    return n;
  }
  // Null means that there is no event at that index or that it is not a Save. The pointer leads
  // into the events vector, so it must not be kept across a further event.
  const event::Save* saved(std::size_t i = 0) const {
    return i < events.size() ? std::get_if<event::Save>(&events[i]) : nullptr;
  }
  void settle() { QApplication::processEvents(); }

  modals::Stack stack{&window};
  Events events;
  // Declared after events and so destroyed before it, since the callback appends to that vector.
  content::Subscription sub;
};

TEST_F(DialogsSnippetForm, ANewSnippetOpensEmptyOnTheOpenersGroup) {
  auto d = show_new();
  EXPECT_EQ(d->title(), "Add snippet");
  EXPECT_EQ(focused(), d->name_input());
  EXPECT_TRUE(d->name_input()->text().isEmpty());
  EXPECT_EQ(d->name_input()->placeholderText(), QStringLiteral("e.g. Follow log"));
  EXPECT_TRUE(d->command_input()->toPlainText().isEmpty());
  EXPECT_EQ(d->command_input()->placeholderText(),
            QStringLiteral("e.g. tail -n {{lines:100}} -f {{file}}"));
  EXPECT_TRUE(d->note_input()->text().isEmpty());
  EXPECT_TRUE(d->note_input()->placeholderText().isEmpty());
  EXPECT_EQ(d->hint_text(),
            "Insert variables with {{name}}, defaults with {{port:22}}; you fill them in when "
            "sending.");
  EXPECT_FALSE(d->multi_line_shown());
  auto* box = dynamic_cast<ui::controls::Checkbox*>(named("auto-run"));
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->checked());
  ASSERT_TRUE(text("snippet-run-note"));
  EXPECT_EQ(text("snippet-run-note")->text(), "Sent to the terminal; you press Enter");
  EXPECT_EQ(choices(), 3);
  // The group passed by the opener is marked from the start, not the first in the list.
  EXPECT_EQ(chosen(), std::vector<std::uint64_t>{4});
  EXPECT_FALSE(named("snippet-error"));
  // The card fits its fixed width: nothing in it is pushed out sideways.
  for (auto* w : card()->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    // The rectangle is mapped to the card's coordinates because a widget's own position is
    // relative to its direct parent. QRect::right is left + width - 1, so a child filling a card
    // 600 wide ends at 599.
    const QRect r(w->mapTo(card(), QPoint()), w->size());
    EXPECT_LE(r.right(), card()->width()) << w->objectName().toStdString();
  }
}

TEST_F(DialogsSnippetForm, SavingAnEditCarriesItsIdGroupAndTrimmedTexts) {
  auto d = show(Snippet{5, "  Tail  ", "tail -f x\n\n", " the log ", true}, true, 9, groups);
  EXPECT_EQ(d->title(), "Edit snippet");
  // The fields show the stored texts as they are, spaces and breaks included; trimming happens
  // only on the way into the event.
  EXPECT_EQ(d->name_input()->text(), QStringLiteral("  Tail  "));
  EXPECT_EQ(d->command_input()->toPlainText(), QStringLiteral("tail -f x\n\n"));
  EXPECT_EQ(d->note_input()->text(), QStringLiteral(" the log "));
  EXPECT_EQ(chosen(), std::vector<std::uint64_t>{9});
  EXPECT_EQ(text("snippet-run-note")->text(), "Run risky commands by hand");
  click(named("save"));
  settle();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->snippet, (Snippet{5, "Tail", "tail -f x", "the log", true}));
  EXPECT_EQ(saved()->group_id, 9u);
  // Saving does not close the form: its opener does.
  EXPECT_EQ(stack.size(), 1u);
}

TEST_F(DialogsSnippetForm, TheHintLinesFollowTheCommand) {
  auto d = show_new();
  const std::string none =
      "Insert variables with {{name}}, defaults with {{port:22}}; you fill them in when sending.";
  struct Step {
    QString command;
    std::string hint;
    bool multi;
  };
  // A name ends at its colon, so the default 100 is not listed, and a name used twice, such as
  // src, is listed once. {{}} and {{ :x}} have no name and leave the general hint in place.
  const Step steps[] = {
      {"tail -n {{lines:100}} -f {{file}}", "Filled in when sending: lines, file", false},
      {"cp {{src}} {{dst}} && ls {{src}}", "Filled in when sending: src, dst", false},
      {"echo {{}} {{ :x}}", none, false},
      {"df -h\n   ", none, false},
      {"echo a\necho {{b}}", "Filled in when sending: b", true},
      {"", none, false},
  };
  for (const Step& s : steps) {
    d->command_input()->setPlainText(s.command);
    settle();
    EXPECT_EQ(d->hint_text(), s.hint) << s.command.toStdString();
    EXPECT_EQ(d->multi_line_shown(), s.multi) << s.command.toStdString();
  }
  // Typed key by key, as a user does: the hint changes at the closing brace.
  d->command_input()->setFocus();
  // The last step left the command empty, so the field holds just what is typed here. With one
  // closing brace the variable is unfinished and the general hint stays.
  type("ls {{dir}");
  EXPECT_EQ(d->hint_text(), none);
  type("}");
  EXPECT_EQ(d->hint_text(), "Filled in when sending: dir");
  // Typing keeps the focus where it is, though the lines below the command change.
  EXPECT_EQ(focused(), d->command_input());
  EXPECT_EQ(d->command_input()->toPlainText(), QStringLiteral("ls {{dir}}"));
  // Chinese lists the names with its own comma.
  i18n::set_locale(i18n::Locale::source());
  // The text is set again after the change of language so that the hint is made anew in it. The
  // language is shared by all tests, hence the switch back to English below.
  d->command_input()->setPlainText("tail -n {{lines:100}} -f {{file}}");
  settle();
  EXPECT_EQ(d->hint_text(), "\u53d1\u9001\u65f6\u586b\u5199\uff1alines\u3001file");
  i18n::set_locale(i18n::Locale::english());
}

// The lines under the command change as it is typed; the footer stays where the pointer aims
// at Save, in a language whose hint takes two lines and in one whose hint takes one.
TEST_F(DialogsSnippetForm, TheFooterNeverMovesUpAsTheHintLinesChange) {
  for (const auto locale : {i18n::Locale::english(), i18n::Locale::source()}) {
    SCOPED_TRACE(std::string(locale.tag()));
    i18n::set_locale(locale);
    auto d = show_new();
    // The button is looked up on each call and its position taken in window coordinates, so the
    // value stays right even if the footer is built anew.
    auto save_y = [&] { return in_window(named("save"), QPoint()).y(); };
    int lowest = save_y();
    // The texts first add hint lines and then take them away; the step from "tail\nls {{dir}}" to
    // "tail" is where a card that shrinks with its content would pull the footer up.
    for (const QString command : {"tail -n {{lines:100}}", "tail -n {{lines:100}} -f {{file}}",
                                  "tail\nls {{dir}}", "tail", "", "ls"}) {
      SCOPED_TRACE(command.toStdString());
      d->command_input()->setPlainText(command);
      settle();
      EXPECT_GE(save_y(), lowest) << "the footer moved up";
      // y grows downwards, so the largest value so far is the lowest place reached. The footer may
      // move further down, and from then on it must not rise above that.
      lowest = std::max(lowest, save_y());
    }
    stack.pop();
    settle();
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(DialogsSnippetForm, EnterSavesFromNameAndNoteButBreaksTheCommand) {
  auto d = show_new();
  key(Qt::Key_Return);  // in the empty name
  settle();
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(text("snippet-error"));
  EXPECT_EQ(text("snippet-error")->text(), "Fill in both the name and the command.");
  EXPECT_EQ(text("snippet-error")->color(), ui::look::current().palette->danger);
  // A refused save leaves the focus in the name, so the typing that follows lands there.
  EXPECT_EQ(focused(), d->name_input());

  type("Who");
  d->command_input()->setFocus();
  type("whoami");
  // Return in the command field adds a line break instead of saving, which makes the command
  // "whoami\nid" and turns on the multi-line notice.
  key(Qt::Key_Return);
  type("id");
  settle();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(d->command_input()->toPlainText(), QStringLiteral("whoami\nid"));
  EXPECT_TRUE(d->multi_line_shown());
  // The error stays while the user types, and after the save that follows.
  ASSERT_TRUE(text("snippet-error"));

  d->note_input()->setFocus();
  type("me");
  // Qt::Key_Enter is the key on the number pad and differs from Qt::Key_Return; both must save.
  key(Qt::Key_Enter);
  settle();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->snippet, (Snippet{12, "Who", "whoami\nid", "me", false}));
  EXPECT_EQ(saved()->group_id, 4u);
  EXPECT_TRUE(text("snippet-error"));

  // Enter in the name saves as well once both are filled.
  d->name_input()->setFocus();
  key(Qt::Key_Return);
  settle();
  // The first save left the form open, so a second one from the name field reports again.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(saved(1));
}

TEST_F(DialogsSnippetForm, GroupChoicesAndTheRunBox) {
  auto d = show_new();
  // The form opened on group 4. Choosing 9 must also clear 4, which the comparison with the whole
  // list checks.
  click(named("snippet-group-9"));
  settle();
  EXPECT_EQ(chosen(), std::vector<std::uint64_t>{9});
  auto* box = dynamic_cast<ui::controls::Checkbox*>(named("auto-run"));
  click(box);
  settle();
  // The box is looked up again because the pointer from before the click may no longer be the
  // widget on the card.
  box = dynamic_cast<ui::controls::Checkbox*>(named("auto-run"));
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(text("snippet-run-note")->text(), "Run risky commands by hand");
  EXPECT_EQ(text("snippet-run-note")->color(), ui::look::current().palette->amber);
  d->name_input()->setText("Up");
  d->command_input()->setPlainText("uptime");
  click(named("save"));
  settle();
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->group_id, 9u);
  EXPECT_TRUE(saved()->snippet.auto_run);

  click(named("auto-run"));
  settle();
  EXPECT_EQ(text("snippet-run-note")->text(), "Sent to the terminal; you press Enter");
  EXPECT_EQ(text("snippet-run-note")->color(), ui::look::current().palette->text_muted);
  click(named("save"));
  settle();
  // Index 1 is the second save. The form kept its texts after the first, so unticking the box is
  // the only change needed.
  ASSERT_TRUE(saved(1));
  EXPECT_FALSE(saved(1)->snippet.auto_run);
}

// An id without a matching choice is not replaced by the first group or by 0: with groups 1 and 4
// listed and 7 given, nothing is marked and the save still carries 7.
TEST_F(DialogsSnippetForm, AGroupTheListLacksIsCarriedUnchanged) {
  struct Case {
    const char* what;
    GroupList list;
    std::uint64_t given;
    int choices;
  };
  const Case cases[] = {
      {"no groups", {}, 3, 0},
      {"a group not in the list", {{1, "Common"}, {4, "Ops"}}, 7, 2},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that saved() looks at this form's event and not at the one before.
    events.clear();
    auto d = show(Snippet{2, "n", "c"}, false, c.given, c.list);
    EXPECT_EQ(choices(), c.choices) << c.what;
    EXPECT_TRUE(chosen().empty()) << c.what;
    click(named("save"));
    settle();
    ASSERT_TRUE(saved()) << c.what;
    EXPECT_EQ(saved()->group_id, c.given) << c.what;
    stack.pop();
  }
}

TEST_F(DialogsSnippetForm, EveryWayOutCancelsAndAClickOutsideIsNone) {
  struct Case {
    const char* what;
    std::function<void(DialogsSnippetForm&)> act;
    std::size_t cancels;
  };
  // The lambdas capture nothing and get the running fixture as an argument. The last number is how
  // many events the act must cause; the outside click causes none.
  const Case cases[] = {
      {"Escape", [](DialogsSnippetForm& t) { t.key(Qt::Key_Escape); }, 1},
      {"Cancel", [](DialogsSnippetForm& t) { t.click(t.named("cancel")); }, 1},
      {"the frame's close", [](DialogsSnippetForm& t) { t.click(t.named("dialog-close")); }, 1},
      {"a click outside the card", [](DialogsSnippetForm& t) { t.click_at(QPoint(6, 690)); }, 0},
  };
  for (const Case& c : cases) {
    events.clear();
    auto d = show(Snippet{2, "n", "c"}, false, 1, groups);
    c.act(*this);
    settle();
    EXPECT_EQ(events.size(), c.cancels) << c.what;
    for (const auto& e : events) EXPECT_TRUE(std::holds_alternative<event::Cancel>(e)) << c.what;
    // Nothing closes the form but its opener.
    EXPECT_EQ(stack.size(), 1u) << c.what;
    // The probe counts presses that reach what lies under the dialog, so the click outside the
    // card must be swallowed and not passed down.
    EXPECT_EQ(probe->presses, 0) << c.what;
    stack.pop();
  }
}

TEST_F(DialogsSnippetForm, TabWalksTheFieldsInsideTheCard) {
  auto d = show_new();
  std::vector<QWidget*> seen;
  // The focus is noted before each Tab, so the first entry is where the form opened. Eight steps
  // go well beyond the three inputs and give the focus the chance to leave the card.
  for (int i = 0; i < 8; ++i) {
    seen.push_back(focused());
    key(Qt::Key_Tab);
  }
  // The three inputs are reached in the order they are drawn, and the focus never leaves.
  auto at = [&](QWidget* w) { return std::find(seen.begin(), seen.end(), w) - seen.begin(); };
  EXPECT_LT(at(d->name_input()), at(d->command_input()));
  EXPECT_LT(at(d->command_input()), at(d->note_input()));
  EXPECT_LT(at(d->note_input()), static_cast<long>(seen.size()));
  for (QWidget* w : seen) EXPECT_TRUE(card()->isAncestorOf(w)) << w;
  EXPECT_EQ(probe->focus_ins, 0);
}

}  // namespace
}  // namespace tarnwick::dialogs::snippet_form
