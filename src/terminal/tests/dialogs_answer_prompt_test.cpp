// The keyboard-interactive prompt on a real window's stack: its subtitle rules, masked and echoed
// fields, what Continue and Enter send (every answer as typed, empty ones too), and every way out.

#include "terminal/dialogs/answer_prompt.hpp"

#include <QLineEdit>

#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::answer_prompt {
namespace {

TEST(AnswerSubtitle, Table) {
  struct Case {
    const char* what;
    std::string name, instructions;
    std::optional<std::string> subtitle;
  };
  const Case cases[] = {
      {"both", " Duo ", "  Enter the code\n", std::string("Duo\nEnter the code")},
      {"name only", "Duo", "   ", std::string("Duo")},
      {"instructions only", "", "Touch your key", std::string("Touch your key")},
      {"both blank", " \t", "\n", std::nullopt},
      {"both empty", "", "", std::nullopt},
  };
  // Both parts are trimmed and joined by a line break, blank ones left out: " Duo " and "  Enter
  // the code\n" give "Duo\nEnter the code". With nothing left there is no subtitle at all, rather
  // than an empty one.
  for (const Case& c : cases) EXPECT_EQ(subtitle_of(c.name, c.instructions), c.subtitle) << c.what;
}

// Shows prompts on a stack over the fixture's window and records what they send. An entry in seen
// is either the list of answers or nullopt for any other event, so an empty list of answers stays
// distinct from a cancel.
class DialogsAnswerPrompt : public modals::testing::Window {
 protected:
  // There is one subscription member, so a second call replaces the subscription of the prompt
  // shown before.
  std::shared_ptr<AnswerPrompt> show(std::shared_ptr<AnswerPrompt> d) {
    sub = d->events().subscribe([this](const AnswerEvent& e) {
      if (const auto* a = std::get_if<Answers>(&e)) {
        std::vector<std::string> texts;
        // The answers are copied into plain strings so that they can be compared after the event
        // is gone.
        for (const auto& s : a->answers) texts.emplace_back(s.view());
        seen.push_back(std::move(texts));
      } else {
        seen.push_back(std::nullopt);
      }
    });
    stack.push(modal(d));
    QApplication::processEvents();
    return d;
  }
  QWidget* named(const QString& name) const { return find(stack.card_box(), name); }

  modals::Stack stack{&window};
  std::vector<std::optional<std::vector<std::string>>> seen;
  // Declared last and so destroyed first: the callback writes to seen, which must outlive the
  // subscription.
  content::Subscription sub;
};

TEST_F(DialogsAnswerPrompt, FieldsFollowTheEchoFlagAndEnterSendsAll) {
  const std::vector<ssh::kbd::Question> questions = {
      {"  Password: ", false}, {"Token:", true}, {"PIN:", false}};
  auto d = show(AnswerPrompt::make("web · ann@h:22", "", "", questions, false));
  ASSERT_EQ(d->size(), 3u);
  // The label is trimmed for display, unlike the answers, which keep their spaces.
  EXPECT_EQ(d->label(0), "Password:");
  EXPECT_TRUE(std::holds_alternative<QPointer<ui::SecretField>>(d->field(0)));
  EXPECT_TRUE(std::holds_alternative<QPointer<QLineEdit>>(d->field(1)));
  EXPECT_TRUE(std::holds_alternative<QPointer<ui::SecretField>>(d->field(2)));
  EXPECT_EQ(named("answer-subtitle"), nullptr);
  EXPECT_EQ(named("answer-retry"), nullptr);
  // The first field has the focus.
  EXPECT_EQ(focused(), std::get<QPointer<ui::SecretField>>(d->field(0)).data());

  type(" pw ");
  key(Qt::Key_Tab);
  type(" 123 ");
  // Enter in the second field sends all three, the third empty, nothing trimmed.
  key(Qt::Key_Return);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{" pw ", " 123 ", ""}));
  // Sending does not close the prompt by itself, so Continue still works after Enter and sends a
  // second time.
  click(named("continue"));
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DialogsAnswerPrompt, RetryAndSubtitleShown) {
  auto d = show(AnswerPrompt::make("t", "Duo", "Code", {{"Code:", true}}, true));
  auto* retry = static_cast<ui::controls::Text*>(named("answer-retry"));
  QWidget* sub_lines = named("answer-subtitle");
  ASSERT_TRUE(retry && sub_lines);
  EXPECT_EQ(retry->text(), "The last answer was not accepted. Please try again.");
  EXPECT_EQ(d->subtitle(), std::optional<std::string>("Duo\nCode"));
  std::vector<std::string> lines;
  for (auto* t : sub_lines->findChildren<ui::controls::Text*>()) lines.push_back(t->text());
  // The line break in the subtitle becomes two text widgets, one for each part.
  EXPECT_EQ(lines, (std::vector<std::string>{"Duo", "Code"}));
  // The server's words are said to be its own, above them, and the host is named once: in the
  // card's subtitle.
  auto* from = static_cast<ui::controls::Text*>(named("answer-from"));
  ASSERT_TRUE(from);
  EXPECT_EQ(from->text(), "Sent by the server:");
  // Both positions are mapped to the window, since the widgets may have different parents and
  // their own y values could not be compared.
  EXPECT_LT(from->mapTo(&window, QPoint()).y(), sub_lines->mapTo(&window, QPoint()).y());
}

TEST_F(DialogsAnswerPrompt, APromptWithNothingFromTheServerSaysNothingOfIt) {
  // A name of one space counts as blank, and without questions nothing on the card comes from the
  // server.
  show(AnswerPrompt::make("t", " ", "", {}, false));
  EXPECT_EQ(named("answer-from"), nullptr);
  // A question alone is enough for the line to appear, as its label is the server's wording.
  show(AnswerPrompt::make("t", "", "", {{"Code:", false}}, false));
  EXPECT_NE(named("answer-from"), nullptr);
}

TEST_F(DialogsAnswerPrompt, NoQuestionsSendsAnEmptyListAndEveryWayOutCancels) {
  show(AnswerPrompt::make("t", "", "", {}, false));
  click(named("continue"));
  click(named("cancel"));
  click(named("dialog-close"));
  key(Qt::Key_Escape);
  click_at(QPoint(20, 680));
  using Seen = std::optional<std::vector<std::string>>;
  // Five actions leave four entries. Continue without questions sends an empty list, then Cancel,
  // the close button and Escape give one nullopt each, and the click at (20, 680) adds nothing.
  EXPECT_EQ(seen, (std::vector<Seen>{std::vector<std::string>{}, std::nullopt, std::nullopt,
                                     std::nullopt}));
}

}  // namespace
}  // namespace tarnwick::dialogs::answer_prompt
