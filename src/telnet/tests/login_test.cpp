/*
 * Checks how Login watches the text a host prints and decides what to type for the user. feed()
 * takes a chunk with its time, prompt() tells which prompt the line ends in, and answer() gives
 * the reply to it, if there is one. The time is passed in, so the limit is tested without waiting.
 * A repeated prompt, typing outside a prompt meant for the user, or a late chunk ends the watch,
 * which stopped() reports.
 */
#include "telnet/login.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::telnet::login {
namespace {

using namespace std::chrono_literals;

void feed(Login& l, const std::string& s, std::chrono::seconds at = 1s) {
  l.feed(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), at);
}

TEST(TelnetLogin, RecognisesPromptsAtTheEndOfTheLine) {
  struct Case {
    std::string text;
    Prompt want;
  };
  // The prompt has to end the current line, colon included. Blanks after the colon are skipped,
  // the UTF-8 no-break space \xc2\xa0 too, and escape sequences and control bytes do not count as
  // text.
  const Case cases[] = {
      {"debian login: ", Prompt::User},
      {"LOGIN:  \t", Prompt::User},
      {"Username:", Prompt::User},
      {"User Name: ", Prompt::User},
      {"Password: ", Prompt::Password},
      {"alice's PassWord:\xc2\xa0", Prompt::Password},
      {"last login was yesterday", Prompt::Nothing},
      {"login", Prompt::Nothing},
      {"your password: is old. ok", Prompt::Nothing},
      {"old line login:\r\nnew line", Prompt::Nothing},
      {"\x1b[1;32mlogin:\x1b[0m ", Prompt::User},
      {"\x1b]0;title\x07Password:", Prompt::Password},
      {"\x1bP+q\x1b\\login:", Prompt::User},
      {"log\x01in:", Prompt::User},
  };
  for (const auto& c : cases) {
    Login l("alice", true);
    feed(l, c.text);
    EXPECT_EQ(l.prompt(), c.want) << c.text;
  }
}

TEST(TelnetLogin, PromptSplitAcrossChunksAndUtf8) {
  Login l("alice", true);
  // The two bytes of one UTF-8 letter come in different chunks and must still be joined in
  // last_line().
  feed(l, "caf\xc3");
  feed(l, "\xa9 passw");
  feed(l, "ord:");
  EXPECT_EQ(l.answer(), Reply::Password);
  EXPECT_EQ(l.last_line(), "caf\xc3\xa9 password:");
}

TEST(TelnetLogin, UserThenPasswordThenGiveUpOnSecondPrompt) {
  Login l("alice", true);
  feed(l, "host login: ");
  EXPECT_EQ(l.answer(), Reply::User);
  feed(l, "alice\r\nPassword: ");
  EXPECT_EQ(l.answer(), Reply::Password);
  // A second password prompt means the first answer was refused, so the password is not given
  // again.
  feed(l, "\r\nLogin incorrect\r\nPassword: ");
  EXPECT_EQ(l.answer(), Reply::GiveUp);
  EXPECT_EQ(l.last_line(), "Password: ");
  EXPECT_TRUE(l.stopped());
  feed(l, "Password: ");
  EXPECT_EQ(l.answer(), std::nullopt);
}

TEST(TelnetLogin, SecondUserPromptGivesUp) {
  Login l("alice", true);
  feed(l, "login: ");
  EXPECT_EQ(l.answer(), Reply::User);
  feed(l, "\r\nlogin: ");
  EXPECT_EQ(l.answer(), Reply::GiveUp);
}

TEST(TelnetLogin, NoPromptAnswersNothingAndKeepsTheLine) {
  Login l("alice", true);
  feed(l, "welcome to the box");
  // No answer is not the end of the watch: the unfinished line is kept and the next chunk
  // completes the prompt.
  EXPECT_EQ(l.answer(), std::nullopt);
  feed(l, " login:");
  EXPECT_EQ(l.answer(), Reply::User);
}

TEST(TelnetLogin, WithoutUserNameTheUserTypesItAndThePasswordIsAnswered) {
  Login l(std::nullopt, true);
  feed(l, "login: ");
  EXPECT_EQ(l.answer(), std::nullopt);
  std::string typed = "bob\r";
  // The pieces are "bo" and "b\r". Typing a name that is not saved belongs to the login, so it
  // leaves the watch on.
  l.user_typed(reinterpret_cast<const std::uint8_t*>(typed.data()), 2);
  l.user_typed(reinterpret_cast<const std::uint8_t*>(typed.data()) + 2, 2);
  EXPECT_FALSE(l.stopped());
  feed(l, "bob\r\nPassword: ");
  EXPECT_EQ(l.answer(), Reply::Password);
}

TEST(TelnetLogin, TypingStopsTheWatch) {
  struct Case {
    const char* name;
    std::optional<std::string> user;
    std::string before;
  };
  const Case cases[] = {
      {"before any prompt", "alice", "booting"},
      {"at the prompt of a saved user name", "alice", "login: "},
      {"before any prompt without a user name", std::nullopt, "motd"},
  };
  for (const auto& c : cases) {
    Login l(c.user, true);
    feed(l, c.before);
    std::uint8_t x = 'x';
    l.user_typed(&x, 1);
    EXPECT_TRUE(l.stopped()) << c.name;
    // This prompt would be answered if the watch were still on.
    feed(l, "\r\nPassword: ");
    EXPECT_EQ(l.answer(), std::nullopt) << c.name;
  }
  // After typing the name and Enter, typing again means the user took over.
  Login l(std::nullopt, true);
  feed(l, "login: ");
  l.answer();
  std::string typed = "bob\rls";
  // The first four bytes are the name with Enter; "ls" after them belongs to no prompt.
  l.user_typed(reinterpret_cast<const std::uint8_t*>(typed.data()), 4);
  EXPECT_FALSE(l.stopped());
  l.user_typed(reinterpret_cast<const std::uint8_t*>(typed.data()) + 4, 2);
  EXPECT_TRUE(l.stopped());
}

TEST(TelnetLogin, PasswordPromptWithoutPasswordStops) {
  Login l("alice", false);
  feed(l, "Password:");
  EXPECT_EQ(l.answer(), std::nullopt);
  EXPECT_TRUE(l.stopped());
}

TEST(TelnetLogin, WatchesOnlyThirtySeconds) {
  Login late("alice", true);
  feed(late, "login: ", 31s);
  EXPECT_EQ(late.prompt(), Prompt::Nothing);
  EXPECT_TRUE(late.stopped());
  Login edge("alice", true);
  // The limit includes its last second: 30 is still watched, 31 is not.
  feed(edge, "login: ", 30s);
  EXPECT_EQ(edge.answer(), Reply::User);
}

TEST(TelnetLogin, LineStaysBounded) {
  Login l("alice", true);
  feed(l, std::string(10000, 'a') + "login:");
  // The tail never fits once the line is full: an endless line is no prompt.
  EXPECT_EQ(l.prompt(), Prompt::Nothing);
  // A line feed starts an empty line, so there is room for a prompt again.
  feed(l, "\nlogin:");
  EXPECT_EQ(l.prompt(), Prompt::User);
}

}  // namespace
}  // namespace tarnwick::telnet::login
