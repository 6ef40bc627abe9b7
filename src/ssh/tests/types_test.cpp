#include "ssh/types.hpp"

#include <gtest/gtest.h>

namespace tarnwick::ssh {
namespace {

TEST(Types, TargetDisplay) {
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
  auto hop = hop_failed("second", 7, close::Unreachable{Unreachable::Refused, "refused"});
  EXPECT_EQ(debug(hop),
            "Hop { name: \"second\", id: Some(7), reason: Unreachable { kind: Refused, "
            "detail: \"refused\" } }");
  // A hop failure passed back through an earlier hop keeps the inner hop's name.
  EXPECT_EQ(hop_failed("first", std::nullopt, hop), hop);
  EXPECT_EQ(debug(LoginMethod::with_key(fs::path("/k"))), "Key(Some(\"/k\"))");
  EXPECT_EQ(debug(base::SecretBytes("hunter2")), "<redacted>");
  EXPECT_EQ(debug(Event(event::Output{{1, 2, 3}})), "Output(3 bytes)");
  EXPECT_EQ(debug(Event(event::Output{{1, 2}, true})), "Output(2 bytes, local)");
  EXPECT_EQ(debug(Command(command::Hex{true})), "Hex(true)");
}

TEST(Types, ReasonsCopyDeeply) {
  CloseReason a = hop_failed("h", 1, close::Error{"x"});
  CloseReason b = a;
  a = close::ByUser{};
  EXPECT_TRUE(b.is<close::Hop>());
  EXPECT_EQ(b.get<close::Hop>()->reason->get<close::Error>()->text, "x");
}

}  // namespace
}  // namespace tarnwick::ssh
