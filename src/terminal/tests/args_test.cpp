/*
 * Checks how the program's start reads its arguments, rebuilds them for a restart and picks a
 * language. Parsing and rebuilding work on plain lists of strings. The language comes from a
 * setting if there is one, else from the system's locale tag, and system_locale_tag() takes that
 * tag from environment variables. The language tests therefore change the variables of the whole
 * process and cannot run beside other threads that read them.
 */
#include "terminal/args.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnwick::startup {
namespace {

using V = std::vector<std::string>;

TEST(Args, CommandLineTable) {
  // One row per rule for options that take a value. A missing value is reported as ignored for
  // --lang, but passes in silence for --after and --licenses. A value is taken even if it looks
  // like an option: in "--after --debug" the second word is the value, so debug stays false.
  struct Case {
    const char* name;
    V argv;
    V ignored;
    std::optional<i18n::Locale> language;
    std::optional<std::string> after;
    std::optional<std::string> licenses;
    bool debug = false;
  } cases[] = {
      {"nothing", {}, {}, std::nullopt, std::nullopt, std::nullopt},
      {"last language wins",
       {"--en", "--zh"},
       {},
       i18n::Locale::source(),
       std::nullopt,
       std::nullopt},
      {"lang tag",
       {"--lang", "ja"},
       {},
       i18n::Locale(i18n::Locale::ja),
       std::nullopt,
       std::nullopt},
      {"unknown tag ignored once, tag consumed",
       {"--lang", "de"},
       {"--lang"},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"lang last", {"--lang"}, {"--lang"}, std::nullopt, std::nullopt, std::nullopt},
      {"value taken whatever it is",
       {"--after", "--debug"},
       {},
       std::nullopt,
       "--debug",
       std::nullopt,
       false},
      {"licenses last: no export, not ignored",
       {"--licenses"},
       {},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"later occurrence forgets the earlier",
       {"--after", "a", "--after"},
       {},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"unknown and empty kept in order",
       {"-x", "", "--debug"},
       {"-x", ""},
       std::nullopt,
       std::nullopt,
       std::nullopt,
       true},
      {"licenses", {"--licenses", "/tmp/n.txt"}, {}, std::nullopt, std::nullopt, "/tmp/n.txt"},
  };
  for (auto& c : cases) {
    auto p = parse_args(c.argv);
    EXPECT_EQ(p.ignored, c.ignored) << c.name;
    EXPECT_EQ(p.args.language, c.language) << c.name;
    // Turned into text so that an option that was not given and an empty path remain different
    // results.
    EXPECT_EQ(p.args.after ? std::optional(p.args.after->string()) : std::nullopt, c.after)
        << c.name;
    EXPECT_EQ(p.args.licenses ? std::optional(p.args.licenses->string()) : std::nullopt, c.licenses)
        << c.name;
    EXPECT_EQ(p.args.debug, c.debug) << c.name;
  }
  auto flags = parse_args({"--demo", "--frame-stats", "--crash-test", "panic"}).args;
  EXPECT_TRUE(flags.demo);
  EXPECT_TRUE(flags.frame_stats);
  EXPECT_EQ(flags.crash_test, "panic");
}

TEST(Args, RestartDropsAfterCrashTestAndDemo) {
  // The old --after goes together with its value, and the new one is put at the end.
  EXPECT_EQ(restart_args({"--after", "/a", "--debug"}, std::filesystem::path("/b")),
            (V{"--debug", "--after", "/b"}));
  // An --after without a value is dropped as well, and nothing beside it is lost.
  EXPECT_EQ(restart_args({"--debug", "--after"}, std::filesystem::path("/b")),
            (V{"--debug", "--after", "/b"}));
  EXPECT_EQ(restart_args({"--en"}, std::nullopt), (V{"--en"}));
  // "native" has to go with --crash-test; left behind, it would be a stray argument at the next
  // start.
  EXPECT_EQ(restart_args({"--crash-test", "native", "--demo", "--zh"}, std::nullopt), (V{"--zh"}));
}

TEST(Args, LocaleChoice) {
  using L = i18n::Locale;
  EXPECT_EQ(choose_locale(std::string("ko"), std::string("de_DE")), L(L::ko));
  // "auto" passes the choice on to the system tag, and German, which has no translation here,
  // gives English. With no tag at all, as in the next line, the source language is used.
  EXPECT_EQ(choose_locale(std::string("auto"), std::string("de_DE")), L::english());
  EXPECT_EQ(choose_locale(std::nullopt, std::nullopt), L::source());
  EXPECT_EQ(choose_locale(std::nullopt, std::string("zh_TW")), L(L::zh_tw));

  // The encoding after the dot and the modifier after the @ are both cut off, which leaves
  // "zh_TW".
  setenv("LC_ALL", "zh_TW.UTF-8@stroke", 1);
  EXPECT_EQ(system_locale_tag(), "zh_TW");
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(system_locale_tag(), "C");
  unsetenv("LC_ALL");
}

// The language a start without a setting gets from the environment alone.
TEST(Args, LocaleFromTheEnvironment) {
  using L = i18n::Locale;
  // nullptr means that the variable is unset, "" that it is set but empty; both fall through to
  // the next name. The order is LC_ALL, LC_MESSAGES, LANG: with LC_ALL "C" the Chinese LANG is not
  // looked at and the result is English.
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    L want;
  } cases[] = {
      {nullptr, nullptr, nullptr, L::source()},
      {"", "", "", L::source()},
      {"C", nullptr, "zh_CN.UTF-8", L::english()},
      {"POSIX", nullptr, nullptr, L::english()},
      {nullptr, nullptr, "C.UTF-8", L::english()},
      {nullptr, nullptr, "zh_TW.UTF-8", L(L::zh_tw)},
      {nullptr, nullptr, "zh_CN.GB18030", L::source()},
      {"", "ja_JP.UTF-8", "en_US.UTF-8", L(L::ja)},
      {nullptr, nullptr, "de_DE.UTF-8@euro", L::english()},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Copies, because the pointer from getenv may not survive the setenv calls below. An empty
  // optional records that the variable was not set.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  for (auto& c : cases) {
    const char* values[] = {c.lc_all, c.lc_messages, c.lang};
    // Every variable is set or removed for each row, so no value leaks in from the row before.
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    }
    EXPECT_EQ(choose_locale(std::nullopt, system_locale_tag()), c.want)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
  }
  // Puts the environment back for the tests that run later in this process, removing what was not
  // there before.
  for (int i = 0; i < 3; ++i) {
    if (saved[i])
      setenv(names[i], saved[i]->c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace tarnwick::startup
