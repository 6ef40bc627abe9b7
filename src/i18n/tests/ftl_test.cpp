/*
 * Checks the catalogue parser and formatter directly, on small sources written in the tests.
 * render parses one message and formats it for the table of patterns, while other tests look at
 * the parsed messages, the plural rules, the reading of digits and the arguments a pattern uses.
 * Faulty sources are judged by the line of their first error, and a fault in one message must
 * leave the next one readable.
 */
#include "i18n/ftl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::i18n::ftl {
namespace {

// Takes a source with exactly one message. ASSERT cannot be used in a function that returns a
// value, so the checks go on after a failure and the message is read only if there is one;
// otherwise the result is empty.
std::string render(std::string_view source, const Args& args = {},
                   PluralRule plural = plural_english) {
  Resource r = parse(source);
  EXPECT_TRUE(r.errors.empty()) << source
                                << "\nfirst error: " << (r.errors.empty() ? "" : r.errors[0].what);
  EXPECT_EQ(r.messages.size(), 1u) << source;
  std::string out;
  if (!r.messages.empty()) format(r.messages[0].value, args, plural, out);
  return out;
}

// Goes through to_value, so plain digits become a number and can choose a plural form. Cases that
// write {false, ...} pass text instead.
Args num(std::string_view name, std::string_view digits) { return {{name, to_value(digits)}}; }

struct FormatCase {
  const char* name;
  std::string_view source;
  Args args;
  std::string expected;
};

TEST(Ftl, FormatsPatterns) {
  // The selection stands inside a line, so the results also show that the text around it is kept:
  // 2 gives "Delete ", then "2 items", then "?".
  const std::string plural =
      "m = Delete { $n ->\n"
      "    [one] { $n } item\n"
      "   *[other] { $n } items\n"
      "}?\n";
  // The first field of a value says whether it is a number. The text "1.0" therefore matches no
  // plural category and takes the default, while the number "000" reads as 0 and finds the [0]
  // variant.
  const FormatCase cases[] = {
      {"plain text", "m = Quit Tarnwick Terminal?\n", {}, "Quit Tarnwick Terminal?"},
      {"argument", "m = Close { $tab }?\n", {{"tab", {false, "logs"}}}, "Close logs?"},
      {"argument without spaces",
       "m = {$a}-{ $b }\n",
       {{"a", {false, "x"}}, {"b", {false, "y"}}},
       "x-y"},
      {"missing argument keeps its mark and the rest",
       "m = { $n } of { $total }\n",
       {{"total", {false, "5"}}},
       "{$n} of 5"},
      {"last of a repeated argument wins",
       "m = { $a }\n",
       {{"a", {false, "1"}}, {"a", {false, "2"}}},
       "2"},
      {"leading space literal survives trimming", "m = { \" \" }s\n", {}, " s"},
      {"space-only literal", "m = { \" \" }\n", {}, " "},
      {"inner literal spaces", "m = { \" or \" }\n", {}, " or "},
      {"literal braces", "m = {\"{{\"} and {\"}}\"}\n", {}, "{{ and }}"},
      {"escapes in literals",
       "m = { \"\\\"q\\\" \\\\ \\u00e9\\U01F600\" }\n",
       {},
       "\"q\" \\ \xC3\xA9\xF0\x9F\x98\x80"},
      {"trailing blanks dropped", "m = text   \n", {}, "text"},
      {"block pattern on the next line", "m =\n    first\n    second\n", {}, "first\nsecond"},
      {"common indent removed, the rest kept", "m = a\n    b\n      c\n", {}, "a\nb\n  c"},
      {"blank line inside kept", "m = a\n\n    b\n", {}, "a\n\nb"},
      {"blank lines at the end dropped", "m = a\n    b\n\n\nn = x\n", {}, ""},
      {"plural one", plural, num("n", "1"), "Delete 1 item?"},
      {"plural other", plural, num("n", "2"), "Delete 2 items?"},
      {"plural zero is other", plural, num("n", "0"), "Delete 0 items?"},
      {"leading zeros read as the number", plural, num("n", "01"), "Delete 1 item?"},
      {"text selector takes the default", plural, {{"n", {false, "1.0"}}}, "Delete 1.0 items?"},
      {"missing selector takes the default", plural, {}, "Delete {$n} items?"},
      {"exact number key before the category",
       "m = { $n ->\n    [0] none\n    [one] one\n   *[other] many\n}\n", num("n", "000"), "none"},
      {"text selector matches an identifier key",
       "m = { $kind ->\n    [dir] folder\n   *[other] file\n}\n",
       {{"kind", {false, "dir"}}},
       "folder"},
      {"multi-line variant", "m = { $n ->\n    [one] one\n        line\n   *[other] x\n}\n",
       num("n", "1"), "one\nline"},
  };
  for (const auto& c : cases) {
    // Here the blank lines must be followed by another message, n = x, so the source has two and
    // cannot go through render. The wanted text is given below, not in the table.
    if (std::string(c.name) == "blank lines at the end dropped") {
      Resource r = parse(c.source);
      ASSERT_EQ(r.messages.size(), 2u);
      std::string out;
      format(r.messages[0].value, {}, plural_english, out);
      EXPECT_EQ(out, "a\nb") << c.name;
      continue;
    }
    EXPECT_EQ(render(c.source, c.args), c.expected) << c.name;
  }
}

TEST(Ftl, PluralRulesOfTheLanguages) {
  EXPECT_EQ(plural_english("1"), "one");
  // In English only 1 itself is "one"; 11, 21 and 101 end in 1 but are "other".
  for (auto d : {"0", "2", "11", "21", "101"}) EXPECT_EQ(plural_english(d), "other") << d;
  // The rule for languages without plural forms answers "other" even for 1.
  for (auto d : {"0", "1", "2"}) EXPECT_EQ(plural_none(d), "other") << d;
}

TEST(Ftl, NumbersKeepEveryDigit) {
  struct Case {
    std::string_view in;
    bool number;
    std::string_view text;
  };
  // A number is a non-empty run of ASCII digits. Its leading zeros are dropped, but the last digit
  // stays: "007" becomes "7" and "000" becomes "0". A sign, point, exponent or blank makes the
  // value text, which is left as it came.
  const Case cases[] = {
      {"007", true, "7"},
      {"0", true, "0"},
      {"000", true, "0"},
      // Past 2^53 a double would round these; the digits must come out as they went in.
      {"9007199254740993", true, "9007199254740993"},
      {"184467440737095516170001", true, "184467440737095516170001"},
      {"-5", false, "-5"},
      {"3.5", false, "3.5"},
      {"1e3", false, "1e3"},
      {" 4", false, " 4"},
      {"4 ", false, "4 "},
      {"", false, ""},
      {"١", false, "١"},  // digits of other scripts are text
  };
  for (const auto& c : cases) {
    Value v = to_value(c.in);
    EXPECT_EQ(v.number, c.number) << c.in;
    EXPECT_EQ(v.text, c.text) << c.in;
  }
}

TEST(Ftl, ParsesCommentsAndManyMessages) {
  Resource r = parse(
      "# rule of the file\n"
      "\n"
      "## Section\n"
      "a-one = One\n"
      "# note\n"
      "a-two = { $n } two\n"
      "    more\n"
      "### group\n"
      "a-three = Three\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  ASSERT_EQ(r.messages.size(), 3u);
  EXPECT_EQ(r.messages[1].id, "a-two");
  EXPECT_EQ(r.messages[1].line, 6);
  EXPECT_EQ(r.messages[2].line, 9);
  EXPECT_EQ(arguments_of(r.messages[1].value), std::vector<std::string>{"n"});
}

TEST(Ftl, ArgumentsIncludeSelectorsAndVariants) {
  Resource r = parse("m = { $a } { $n ->\n    [one] { $b }\n   *[other] { $c } { $a }\n}\n");
  ASSERT_TRUE(r.errors.empty());
  // Names come in the order of first use and without repeats: a, the selector n, then b and c from
  // the variants. The second $a adds nothing.
  EXPECT_EQ(arguments_of(r.messages[0].value), (std::vector<std::string>{"a", "n", "b", "c"}));
}

TEST(Ftl, RejectsWhatTheFormatterDoesNotSupport) {
  struct Case {
    const char* name;
    std::string_view source;
    int line;
  };
  const Case cases[] = {
      {"term", "-brand = Tarnwick\n", 1},
      {"attribute", "m = text\n    .title = Title\n", 2},
      {"message without a value", "m =\n", 1},
      {"message reference", "m = { other }\n", 1},
      {"function", "m = { NUMBER($n) }\n", 1},
      {"term reference", "m = { -brand }\n", 1},
      {"number literal", "m = { 5 }\n", 1},
      {"nested placeable", "m = { { $n } }\n", 1},
      {"closing brace in text", "ok = fine\nm = a } b\n", 2},
      {"unclosed placeable", "m = { $n\n", 1},
      {"unterminated literal", "m = { \"abc }\n", 1},
      {"bad escape", "m = { \"\\q\" }\n", 1},
      {"no default variant", "m = { $n ->\n    [one] a\n    [other] b\n}\n", 1},
      {"two default variants", "m = { $n ->\n   *[one] a\n   *[other] b\n}\n", 1},
      {"repeated variant key", "m = { $n ->\n    [one] a\n   *[one] b\n}\n", 1},
      {"selection on a literal", "m = { \"x\" ->\n   *[other] b\n}\n", 1},
      {"missing equals sign", "m text\n", 1},
      {"stray indented text", "\n   stray\n", 2},
  };
  for (const auto& c : cases) {
    Resource r = parse(c.source);
    // ASSERT stops here on an empty list, since the next line reads errors[0].
    ASSERT_FALSE(r.errors.empty()) << c.name;
    EXPECT_EQ(r.errors[0].line, c.line) << c.name;
  }
}

TEST(Ftl, KeepsParsingAfterAnError) {
  // The indented line belongs to the failed message and has to be skipped with it. Otherwise it
  // would count as stray text and make a second error.
  Resource r = parse("a-x = { oops }\n    continued\nb-y = fine\n");
  ASSERT_EQ(r.errors.size(), 1u);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].id, "b-y");
}

}  // namespace
}  // namespace tarnwick::i18n::ftl
