// The questions a connection asks for a tab (a second factor, a host key met for the first time
// or changed, a proxy's certificate) come up only while that tab is shown, one at a time, and
// then hold the keys: Esc answers them, and the keys go back to the tab.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "base/oneshot.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "terminal/tests/typed_terminal.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::app::testing {
namespace {

using content::ContentEvent;

// A question of one kind, fired by a tab; `answered` tells once the login got its answer.
struct Asked {
  std::function<bool()> answered;
};

Asked ask_second_factor(TypedTerminal& tab) {
  auto [reply, answer] = base::oneshot<std::vector<base::SecretBytes>>();
  ssh::kbd::Questions q;
  q.name = "second factor";
  q.questions = {{"Verification code: ", false}};
  q.reply = std::move(reply);
  tab.fire(content::need_answers(std::move(q), std::nullopt));
  auto held = std::make_shared<base::Answer<std::vector<base::SecretBytes>>>(std::move(answer));
  return {[held] { return held->ready(); }};
}

Asked ask_first_key(TypedTerminal& tab) {
  auto [reply, answer] = base::oneshot<bool>();
  tab.fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                     std::move(reply), std::nullopt, 2222));
  auto held = std::make_shared<base::Answer<bool>>(std::move(answer));
  return {[held] { return held->ready(); }};
}

Asked ask_proxy_cert(TypedTerminal& tab) {
  auto [reply, answer] = base::oneshot<bool>();
  tab.fire(content::confirm_proxy_cert(5, "office", {"ab12", "CN=proxy", "CN=proxy", "", ""},
                                       std::move(reply)));
  auto held = std::make_shared<base::Answer<bool>>(std::move(answer));
  return {[held] { return held->ready(); }};
}

Asked report_changed_key(TypedTerminal& tab) {
  tab.fire(ContentEvent::HostKeyChanged{
      "127.0.0.1", 2222, {"ssh-ed25519", "SHA256:new", ""}, "/nonexistent/known_hosts", 1});
  return {[] { return true; }};
}

// The local shell in front with the keys; the asking tab in a second workspace behind it.
struct Scene {
  FlowsShell f;
  std::shared_ptr<TypedTerminal> local = std::make_shared<TypedTerminal>();
  std::shared_ptr<TypedTerminal> asker = std::make_shared<TypedTerminal>();
  WindowId win = 0;
  QWidget* window = nullptr;

  Scene() {
    win = f.open(f.workspace({local}, "local"));
    f.flows->add_workspace(*f.shell, win, f.workspace({asker}, "remote"));
    window = f.win(win).handle.data();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    show(0);
    EXPECT_TRUE(local->has_focus());
  }
  void show(std::size_t workspace) {
    f.flows->activate_workspace(*f.shell, win, workspace);
    f.settle();
  }
  modals::Stack* stack() { return f.shell->find_stack(win); }
  std::size_t open() { return stack() ? stack()->size() : 0; }
  // Lets the shell look at its waiting questions a few times.
  static void wait_a_while() { QTest::qWait(700); }
  std::vector<std::string> card_texts() {
    std::vector<std::string> out;
    QWidget* card = stack() ? stack()->card_box() : nullptr;
    if (!card) return out;
    for (auto* w : card->findChildren<QWidget*>())
      if (auto* t = dynamic_cast<ui::controls::Text*>(w)) out.push_back(t->text());
    return out;
  }
  bool card_says(const std::string& part) {
    for (const auto& line : card_texts())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  bool focus_in_question() {
    QWidget* held = QApplication::focusWidget();
    QWidget* layer = stack() ? stack()->layer() : nullptr;
    return held && layer && (held == layer || layer->isAncestorOf(held));
  }
};

TEST(TabQuestions, EachWaitsForItsTabThenTakesTheKeysAndEscAnswersIt) {
  struct Case {
    const char* name;
    std::function<Asked(TypedTerminal&)> ask;
    const char* names;  // what the question must say to tell the server apart
  };
  const Case cases[] = {
      {"a second factor", ask_second_factor, nullptr},
      {"a host key met for the first time", ask_first_key, "127.0.0.1:2222"},
      {"a changed host key", report_changed_key, "127.0.0.1:2222"},
      {"a proxy's certificate", ask_proxy_cert, "office"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    const Asked asked = c.ask(*s.asker);
    Scene::wait_a_while();
    EXPECT_EQ(s.open(), 0u) << "asked over the shown workspace";
    EXPECT_TRUE(s.local->has_focus());

    s.show(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
    s.f.settle();
    EXPECT_TRUE(s.focus_in_question());
    if (c.names) EXPECT_TRUE(s.card_says(c.names));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    s.f.settle();
    EXPECT_EQ(s.open(), 0u) << "Esc left the question open";
    EXPECT_TRUE(asked.answered());
    QWidget* held = QApplication::focusWidget();
    ASSERT_TRUE(held);
    QTest::keyClicks(held, "ls");
    EXPECT_EQ(s.asker->typed(), "ls");
  }
}

TEST(TabQuestions, ASecondQuestionWaitsUntilTheFirstIsAnswered) {
  Scene s;
  // Both tabs are shown side by side: only one question is open at a time.
  s.show(1);
  auto beside = std::make_shared<TypedTerminal>();
  auto* view = s.f.win(s.win).active_view();
  ASSERT_FALSE(view->add_tab(model::Machine::this_computer(), model::TabKind::Terminal, beside,
                             workspace::Place::right_column()));
  s.f.settle();
  const Asked first = ask_second_factor(*s.asker);
  s.f.settle();
  ASSERT_EQ(s.open(), 1u);
  const Asked second = ask_first_key(*beside);
  Scene::wait_a_while();
  EXPECT_EQ(s.open(), 1u) << "a question stacked on another";

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  s.f.settle();
  EXPECT_TRUE(first.answered());
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
  EXPECT_TRUE(s.card_says("127.0.0.1:2222"));
  EXPECT_FALSE(second.answered());
}

// Two logins meet the same new key: one in the hidden tab, one in the shown one. The question
// comes up where the second is shown, and its answer serves both.
TEST(TabQuestions, AQuestionWaitingForAHiddenTabComesUpInAShownTabThatWaitsForItToo) {
  Scene s;
  auto [hidden_reply, hidden_answer] = base::oneshot<bool>();
  s.asker->fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                          std::move(hidden_reply), std::nullopt, 2222));
  Scene::wait_a_while();
  ASSERT_EQ(s.open(), 0u);
  auto [shown_reply, shown_answer] = base::oneshot<bool>();
  s.local->fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                          std::move(shown_reply), std::nullopt, 2222));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
  EXPECT_TRUE(s.focus_in_question());
  EXPECT_EQ(s.f.win(s.win).active, 0u) << "the shown workspace stays in front";
  auto question = dialogs::as<dialogs::Confirm>(*s.stack()->top());
  ASSERT_TRUE(question);
  question->events().send(dialogs::confirm::Accept{});
  s.f.settle();
  EXPECT_EQ(s.open(), 0u);
  ASSERT_TRUE(shown_answer.ready());
  ASSERT_TRUE(hidden_answer.ready());
  EXPECT_EQ(shown_answer.wait(), std::optional<bool>(true));
  EXPECT_EQ(hidden_answer.wait(), std::optional<bool>(true));
}

}  // namespace
}  // namespace tarnwick::app::testing
