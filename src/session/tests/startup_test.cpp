/*
 * Checks when a startup command is released to a new shell and how its text is prepared. Time is
 * passed in as plain time points, so no test sleeps: shell_started arms the object, output moves
 * the quiet period on, and due hands over the text once and disarms. The remaining tests cover the
 * text helpers, which need no such state.
 */
#include "session/startup.hpp"

#include <gtest/gtest.h>

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;
using Kind = config::TabStartup::Kind;
using T = Startup::Clock::time_point;

Startup with(std::string text, config::TabStartup choice = {}) {
  Startup s;
  s.default_text = std::move(text);
  s.choice = std::move(choice);
  return s;
}

TEST(Startup, QuietShellGetsTheCommandHalfASecondAfterItsLastOutput) {
  const T t0{};
  auto s = with("  cd /srv");
  ASSERT_TRUE(s.shell_started(t0));
  s.output(t0 + 200ms);
  // Only 400 ms have passed since the output at 200 ms; at 700 ms the half second is complete.
  EXPECT_FALSE(s.due(t0 + 600ms));
  EXPECT_TRUE(s.armed());
  EXPECT_EQ(s.due(t0 + 700ms), "  cd /srv");  // untrimmed, as stored
  EXPECT_FALSE(s.armed());
  EXPECT_FALSE(s.due(t0 + 5s));
}

TEST(Startup, BusyShellGetsTheCommandTenSecondsAfterTheStart) {
  const T t0{};
  auto s = with("make");
  ASSERT_TRUE(s.shell_started(t0));
  T now = t0;
  std::optional<std::string> got;
  // The 20 s bound ends the loop even if the command never comes. Output arrives just before each
  // check, so the quiet period stays at zero and only the ten-second limit can release the text,
  // on tick 100.
  while (!got && now < t0 + 20s) {
    now += 100ms;
    s.output(now);  // output keeps arriving on every tick
    got = s.due(now);
  }
  EXPECT_EQ(got, "make");
  EXPECT_EQ(now, t0 + 10s);
}

TEST(Startup, WhenNothingIsTyped) {
  struct Case {
    const char* name;
    Startup startup;
  };
  Startup disabled = with("ls");
  disabled.disabled = true;
  Startup skipped = with("ls");
  skipped.skip_once = true;
  const Case cases[] = {
      {"blank command", with(" \r\n\t ")},  {"empty command", with("")},
      {"off", with("ls", {Kind::Off, ""})}, {"own blank", with("ls", {Kind::Own, "  "})},
      {"telnet or serial", disabled},       {"skipped once", skipped},
  };
  // Each case is copied because shell_started changes the object. Eleven seconds is past both the
  // quiet period and the ten-second limit, so nothing is merely late.
  for (auto c : cases) {
    EXPECT_FALSE(c.startup.shell_started(T{})) << c.name;
    EXPECT_FALSE(c.startup.armed()) << c.name;
    EXPECT_FALSE(c.startup.due(T{} + 11s)) << c.name;
  }
}

TEST(Startup, SkipLastsOneStart) {
  auto s = with("ls");
  s.skip_once = true;
  EXPECT_FALSE(s.shell_started(T{}));
  EXPECT_TRUE(s.shell_started(T{} + 1s));
  // With no output at all, the quiet period runs from the start, here one second earlier.
  EXPECT_EQ(s.due(T{} + 2s), "ls");
}

TEST(Startup, OwnTextWinsAndOutputIsIgnoredWhileDisarmed) {
  auto s = with("ls", {Kind::Own, "htop"});
  EXPECT_TRUE(s.offers_command());
  s.output(T{} + 1s);
  EXPECT_FALSE(s.armed());
  ASSERT_TRUE(s.shell_started(T{} + 2s));
  EXPECT_EQ(s.due(T{} + 3s), "htop");
  // A session that ends disarms it.
  ASSERT_TRUE(s.shell_started(T{} + 4s));
  s.disarm(T{} + 4s);
  EXPECT_FALSE(s.due(T{} + 20s));
}

TEST(StartupText, Clean) {
  EXPECT_EQ(startup::clean("\r\n\r\ncd /x\r\nls  \n"), "cd /x\nls");
  EXPECT_EQ(startup::clean("  keep lead\n"), "  keep lead");
  EXPECT_EQ(startup::clean(" \n "), "");
}

TEST(StartupText, CdLine) {
  EXPECT_EQ(startup::cd_line("/srv/it's"), "cd '/srv/it'\\''s'");
  EXPECT_EQ(startup::cd_line("/a b"), "cd '/a b'");
}

TEST(StartupText, Summary) {
  struct Case {
    std::string in, out;
  };
  // The first line that isn't blank is shown trimmed; the ellipsis appears only if another such
  // line follows, so trailing blank lines add none.
  const Case cases[] = {
      {"\n  \n  cd /srv  \r\nls\n", "cd /srv \u2026"},
      {"one line\n", "one line"},
      {"one\n  \n\t\n", "one"},
      {"", ""},
      {" \n\t", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(startup::summary(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tarnwick::session
