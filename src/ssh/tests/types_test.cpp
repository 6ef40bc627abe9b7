/*
 * Pins the exact text that targets, close reasons, login methods, events and commands turn into,
 * and checks that reasons behave as independent values. Two forms are compared: debug() shows the
 * shape of a value, words() a phrase for people. The tests share no state and can run in any
 * order.
 */
#include "ssh/types.hpp"

#include <gtest/gtest.h>

#include "ssh/forward.hpp"
#include "ssh/words.hpp"

namespace tarnwick::ssh {
namespace {

TEST(Types, TargetDisplay) {
  // The second host holds colons and gets brackets, which keep its end apart from the port. An
  // empty user still leaves the @ in place.
  struct Case {
    Target t;
    const char* text;
  } cases[] = {
      {{"example", "root", 22}, "root@example:22"},
      {{"::1", "root", 22}, "root@[::1]:22"},
      {{"h", "", 2222}, "@h:2222"},
  };
  for (auto& c : cases) EXPECT_EQ(c.t.display(), c.text);
}

TEST(Types, DebugForms) {
  EXPECT_EQ(debug(CloseReason(close::Exited{})), "Exited(None)");
  EXPECT_EQ(debug(CloseReason(close::TimedOut{20})), "TimedOut(20)");
  EXPECT_EQ(debug(CloseReason(close::TimedOut{20, true})), "TimedOut(20, reached)");
  // The close::Unreachable becomes a CloseReason through the converting constructor; its errno
  // stays 0 and has no place in the expected text.
  auto hop = hop_failed("second", 7, close::Unreachable{Unreachable::Refused, "refused"});
  EXPECT_EQ(debug(hop),
            "Hop { name: \"second\", id: Some(7), reason: Unreachable { kind: Refused, "
            "detail: \"refused\" } }");
  // A hop failure passed back through an earlier hop keeps the inner hop's name.
  EXPECT_EQ(hop_failed("first", std::nullopt, hop), hop);
  EXPECT_EQ(debug(LoginMethod::with_key(fs::path("/k"))), "Key(Some(\"/k\"))");
  EXPECT_EQ(debug(base::SecretBytes("hunter2")), "<redacted>");
  EXPECT_EQ(debug(Event(event::Output{{1, 2, 3}})), "Output(3 bytes)");
  // The flag is printed only when set, so received output keeps the shorter form.
  EXPECT_EQ(debug(Event(event::Output{{1, 2}, true})), "Output(2 bytes, local)");
  EXPECT_EQ(debug(Command(command::Hex{true})), "Hex(true)");
}

// Log lines name the address and the reason as words, never the program's shapes.
TEST(Types, WordsForLogLines) {
  struct Case {
    CloseReason reason;
    const char* words;
  } cases[] = {
      {close::Unreachable{Unreachable::Refused, "127.0.0.1:42598"},
       "refused the connection (127.0.0.1:42598)"},
      {close::TimedOut{20}, "timed out after 20 s"},
      {close::TimedOut{20, true}, "the server was reached but did not answer within 20 s"},
      {close::Exited{3}, "the program exited with status 3"},
      {close::NoCommonAlgorithm{AlgorithmKind::Cipher, {"aes128-cbc", "3des-cbc"}, true},
       "no cipher algorithm in common; the server offers aes128-cbc, 3des-cbc"},
      {close::Hop{"bastion", 4, Box<CloseReason>(close::AuthFailed{})},
       "through bastion: the server refused the login"},
  };
  for (const Case& c : cases) EXPECT_EQ(words(c.reason), c.words) << debug(c.reason);
  EXPECT_EQ(words(LoginMethod::password()), "by password");
  EXPECT_EQ(words(ForwardTo{forward_to::Fixed{"127.0.0.1", 5432}}), "127.0.0.1:5432");
  EXPECT_EQ(words(ForwardTo{forward_to::Fixed{"::1", 22}}), "[::1]:22");
}

TEST(Types, ReasonsCopyDeeply) {
  CloseReason a = hop_failed("h", 1, close::Error{"x"});
  CloseReason b = a;
  // Destroys the Hop held by a together with its boxed Error. The checks on b pass because copying
  // a Box allocates a new value instead of sharing the pointer.
  a = close::ByUser{};
  EXPECT_TRUE(b.is<close::Hop>());
  EXPECT_EQ(b.get<close::Hop>()->reason->get<close::Error>()->text, "x");
}

}  // namespace
}  // namespace tarnwick::ssh
