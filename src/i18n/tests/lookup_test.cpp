/*
 * Checks the lookup of messages by key against the catalogues embedded in the program. t and tf
 * follow the process-wide locale that set_locale changes, whereas t_in and tf_in are told theirs,
 * so tests using only the latter do not depend on an earlier choice. Further tests cover the
 * storing of plain texts, the fatal range checks and the order of KEYS. The last one parses the
 * catalogues again to compare the arguments of each translation with the English ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "i18n/ftl.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::i18n {
namespace {

// The loops below cover just the locales listed here, so a new one has to be added.
constexpr Locale ALL[] = {Locale::zh_cn, Locale::en, Locale::zh_tw, Locale::ja, Locale::ko};

TEST(Lookup, WithoutAChoiceAnswersInSimplifiedChinese) {
  // A fresh process: other tests of this binary may already have chosen a locale.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The comparisons run in the child process, where a failed EXPECT would not count for this one,
  // so the result comes back as exit code 0 or 1.
  EXPECT_EXIT(
      {
        bool ok = locale() == Locale::source() &&
                  t(Key::app_quit_title) == t_in(Locale::zh_cn, Key::app_quit_title) &&
                  tf(Key::center_count, {{"n", "2"}}) ==
                      tf_in(Locale::zh_cn, Key::center_count, {{"n", "2"}});
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Lookup, SetLocaleChoosesTheLanguageOfTAndTf) {
  // The choice outlives the test: the process is left in Korean, and a later test that needs
  // another language must name it.
  set_locale(Locale::english());
  EXPECT_EQ(locale(), Locale::en);
  EXPECT_EQ(t(Key::app_name), "Tarnwick Terminal");
  EXPECT_EQ(tf(Key::center_count, {{"n", "2"}}), "2 connections");
  set_locale(Locale::ko);
  EXPECT_EQ(tf(Key::center_count, {{"n", "2"}}), "연결 2개");
}

TEST(Lookup, EnglishPluralsNumbersAndLiterals) {
  struct Case {
    Key key;
    // A value of plain digits is read as a number, so "007" prints as 7. A true third field of Arg
    // turns that off, and "0042" stays whole.
    std::vector<Arg> args;
    std::string expected;
  };
  // Texts such as " s" and " or " check that blanks at the edge of a message survive.
  const Case cases[] = {
      {Key::center_count, {{"n", "1"}}, "1 connection"},
      {Key::center_count, {{"n", "2"}}, "2 connections"},
      {Key::center_count, {{"n", "0"}}, "0 connections"},
      {Key::center_count, {{"n", "01"}}, "1 connection"},
      {Key::center_count, {{"n", "007"}}, "7 connections"},
      // Past 2^53 a double would print 18446744073709551616.
      {Key::center_count, {{"n", "18446744073709551617"}}, "18446744073709551617 connections"},
      // Anything but plain digits is text and takes the default form.
      {Key::center_count, {{"n", "-5"}}, "-5 connections"},
      {Key::center_count, {{"n", "3.5"}}, "3.5 connections"},
      {Key::center_count, {{"n", "1e3"}}, "1e3 connections"},
      {Key::center_count, {{"n", " 4"}}, " 4 connections"},
      {Key::center_count, {{"n", ""}}, " connections"},
      {Key::center_count, {}, "{$n} connections"},
      {Key::files_delete_many, {{"n", "1"}}, "Delete 1 item?"},
      {Key::files_delete_many, {{"n", "12"}}, "Delete 12 items?"},
      {Key::form_telnet_is_jump,
       {{"count", "1"}},
       "One connection goes through this machine; a Telnet connection cannot be a jump host. "
       "Change their jump host first."},
      {Key::sysinfo_cores, {{"n", "1"}}, "1 core"},
      {Key::sysinfo_cores, {{"n", "8"}}, "8 cores"},
      // Digits a server printed stay as they came.
      {Key::sysinfo_stopped_said,
       {{"code", "2"}, {"said", "0042", true}},
       "Sampling stopped (exit code 2): 0042"},
      {Key::known_count, {{"n", "1"}}, "1 record"},
      {Key::restore_ask_body,
       {{"windows", "1"}, {"tabs", "3"}},
       "Last time you had 1 window with 3 tabs open. Restored terminals and connections do not "
       "connect by themselves: press Enter to connect."},
      {Key::term_find_count, {{"n", "-"}, {"total", "5"}}, "- of 5"},
      {Key::term_find_count, {{"total", "5"}}, "{$n} of 5"},
      {Key::settings_unit_seconds, {}, " s"},
      {Key::settings_unit_times, {}, " times"},
      {Key::trigger_join, {}, " "},
      {Key::trigger_or, {}, " or "},
      {Key::snippet_command_placeholder, {}, "e.g. tail -n {{lines:100}} -f {{file}}"},
      {Key::app_quit_title, {}, "Quit Tarnwick Terminal?"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tf_in(Locale::en, c.key, c.args), c.expected) << KEYS[static_cast<size_t>(c.key)];
}

TEST(Lookup, RendersASampleInEveryLanguage) {
  struct Case {
    Locale locale;
    std::string name, count, seconds;
  };
  // Korean writes the unit without a blank before it, so its seconds text has no leading space,
  // unlike the other four.
  const Case cases[] = {
      {Locale::zh_cn, "Tarnwick 终端", "3 个连接", " 秒"},
      {Locale::en, "Tarnwick Terminal", "3 connections", " s"},
      {Locale::zh_tw, "Tarnwick 終端機", "3 個連線", " 秒"},
      {Locale::ja, "Tarnwick Terminal", "3 件の接続", " 秒"},
      {Locale::ko, "Tarnwick 터미널", "연결 3개", "초"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.tag());
    EXPECT_EQ(t_in(c.locale, Key::app_name), c.name);
    EXPECT_EQ(tf_in(c.locale, Key::center_count, {{"n", "3"}}), c.count);
    EXPECT_EQ(t_in(c.locale, Key::settings_unit_seconds), c.seconds);
    // Position 0 means that the name comes first in each language; the words after it may differ.
    EXPECT_EQ(tf_in(c.locale, Key::snippet_copy_name, {{"name", "htop"}}).find("htop"), 0u);
  }
}

TEST(Lookup, PlainTextIsStoredOnceAndMatchesFormatting) {
  for (Locale l : ALL) {
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
      Key key = static_cast<Key>(k);
      std::string_view first = t_in(l, key);
      // Equal addresses, not just equal characters, show that the second call returned the stored
      // text.
      ASSERT_EQ(first.data(), t_in(l, key).data()) << KEYS[k];
      // Formatting without arguments must agree with the plain lookup, so a message that takes
      // arguments shows marks such as {$n} either way.
      ASSERT_EQ(first, tf_in(l, key, std::span<const Arg>{})) << l.tag() << " " << KEYS[k];
      ASSERT_FALSE(first.empty()) << l.tag() << " " << KEYS[k];
      // A text equal to its own id counts as a lost message.
      ASSERT_NE(first, KEYS[k]) << l.tag() << " lost " << KEYS[k];
    }
  }
}

TEST(Lookup, ConcurrentFirstLookupsShareOneText) {
  // The slots exist before the threads start, so each thread writes an element of its own and the
  // vector does not move under them.
  std::vector<const char*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = t_in(Locale::ja, Key::window_close_title).data(); });
  // The joins must come before the count, which reads what the threads wrote.
  for (auto& th : threads) th.join();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), seen[0]), static_cast<long>(seen.size()));
}

TEST(Lookup, OutOfRangeKeysAndLocalesAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // KEY_COUNT is the first number past the last key, as 5 is past the last Locale::Id, so both
  // calls test the very edge of the range.
  EXPECT_DEATH((void)t_in(Locale::en, static_cast<Key>(KEY_COUNT)), "out of range");
  EXPECT_DEATH((void)t_in(Locale(static_cast<Locale::Id>(5)), Key::app_name), "out of range");
}

TEST(Keys, AreTheSortedIdsOfTheSourceCatalogue) {
  EXPECT_TRUE(std::is_sorted(KEYS.begin(), KEYS.end()));
  // is_sorted accepts equal neighbours, so a repeated id needs this second check.
  EXPECT_EQ(std::adjacent_find(KEYS.begin(), KEYS.end()), KEYS.end());
  // Hyphens and underscores of an id both become underscores in the key, so the id cannot be
  // rebuilt from the key's name and has to be read from KEYS.
  EXPECT_EQ(KEYS[static_cast<size_t>(Key::app_quit_title)], "app-quit_title");
  EXPECT_EQ(KEYS[static_cast<size_t>(Key::app_icon_too_small)], "app_icon-too_small");
}

// Every catalogue is checked when the program is built; these are the properties the build
// does not enforce but a translator can still get wrong.
TEST(Catalogues, TranslationsKeepTheArgumentsOfTheEnglishMessage) {
  auto parse_all = [](Locale l) {
    ftl::Resource r = ftl::parse(LANGUAGES[l.index()].catalogue);
    EXPECT_TRUE(r.errors.empty()) << l.tag();
    return r;
  };
  ftl::Resource english = parse_all(Locale::en);
  ASSERT_EQ(english.messages.size(), KEY_COUNT);
  for (Locale l : ALL) {
    ftl::Resource r = parse_all(l);
    ASSERT_EQ(r.messages.size(), KEY_COUNT) << l.tag();
    // The pointers lead into r.messages, so r must stay unchanged while the map is used.
    std::map<std::string, const ftl::Message*> by_id;
    for (const auto& m : r.messages) by_id[m.id] = &m;
    for (const auto& en : english.messages) {
      auto wanted = ftl::arguments_of(en.value);
      // at throws if the translation lacks the id; equal message counts alone would not show that.
      auto got = ftl::arguments_of(by_id.at(en.id)->value);
      std::set<std::string> have(got.begin(), got.end());
      for (const auto& a : wanted)
        EXPECT_TRUE(have.count(a)) << l.tag() << " " << en.id << " drops $" << a;
      // With every argument given, nothing is left unformatted.
      ftl::Args args;
      for (const auto& a : wanted) args.emplace_back(a, ftl::to_value("2"));
      std::string out;
      // The English plural rule serves for each language here, because the test looks for leftover
      // marks and not for the right form.
      ftl::format(by_id.at(en.id)->value, args, ftl::plural_english, out);
      // args holds only the names the English message uses, so a mark left over can also reveal an
      // argument found only in the translation.
      EXPECT_EQ(out.find("{$"), std::string::npos) << l.tag() << " " << en.id;
    }
  }
}

}  // namespace
}  // namespace tarnwick::i18n
