// The configuration store's JSON reader and writer: how strings decode and encode, and where a
// broken string is reported.

#include <gtest/gtest.h>

#include "config/json_doc.hpp"

namespace tarnwick::config::json {
namespace {

TEST(JsonDoc, StringsDecodeEveryEscape) {
  // The raw literal passes the backslashes to the parser untouched. The last two escapes are a
  // surrogate pair, which must join into one character of four UTF-8 bytes.
  auto v = parse(R"(["a\"\\\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00z", "x"])");
  ASSERT_TRUE(v.ok()) << v.error();
  ASSERT_EQ(v->items.size(), 2u);
  EXPECT_EQ(v->items[0].text, "a\"\\/\b\f\n\r\t\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
  EXPECT_EQ(v->items[1].text, "x");
  // Columns count the source text, not the decoded one: the quote that opens "x" is its 48th
  // character.
  EXPECT_EQ(v->items[1].column, 48u);
}

TEST(JsonDoc, BrokenStringsAreNamedWhereTheyBreak) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // A bad escape is reported one column past the offending character: in "\q" the q is in column 3
  // and the message says 4. If the text ends before four digits are there, the column is that of
  // the first digit, and this wins over a bad digit. A lone surrogate is reported just after its
  // digits.
  const Case cases[] = {
      {"no closing quote", "\"abc", "unterminated string at line 1 column 5"},
      {"backslash at the end", "\"a\\", "unterminated string at line 1 column 4"},
      {"raw control byte", "\"a\x01z\"", "control character in a string at line 1 column 3"},
      {"raw line break", "\"a\nb\"", "control character in a string at line 1 column 3"},
      {"unknown escape", "\"\\q\"", "bad escape at line 1 column 4"},
      {"unknown escape on line 2", "[\n  \"\\q\"]", "bad escape at line 2 column 6"},
      {"non-hex digit", "\"\\u12G4\"", "bad escape at line 1 column 7"},
      {"text ends in the digits", "\"\\u12", "incomplete escape at line 1 column 4"},
      {"text ends after a bad digit", "\"\\u1G", "incomplete escape at line 1 column 4"},
      {"low surrogate alone", "\"\\udc00\"", "lone surrogate at line 1 column 8"},
      {"high surrogate then a letter", "\"\\ud800x\"", "lone surrogate at line 1 column 8"},
      {"high surrogate at the end", "\"\\ud800", "lone surrogate at line 1 column 8"},
      {"high surrogate then another escape", "\"\\ud800\\n\"", "lone surrogate at line 1 column 8"},
      {"high surrogate then a backslash at the end", "\"\\ud800\\",
       "lone surrogate at line 1 column 8"},
      {"high surrogate then no low one", "\"\\ud800\\u0041\"",
       "lone surrogate at line 1 column 14"},
      {"text ends in the low digits", "\"\\ud800\\u00", "incomplete escape at line 1 column 10"},
      {"bad low digit", "\"\\ud800\\udcZ0\"", "bad escape at line 1 column 13"},
      {"after a decoded string", "[\"\\u00e9\" x]", "expected `,` or `]` at line 1 column 11"},
      {"key with a bad escape", "{\"\\x\": 1}", "bad escape at line 1 column 5"},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_FALSE(v.ok()) << c.name;
    EXPECT_EQ(v.error(), c.message) << c.name;
  }
}

TEST(JsonDoc, WriterEscapesQuotesBackslashesAndControls) {
  Writer w;
  w.begin_array();
  w.string("q\"b\\n\nr\rt\tb\bf\f\x01\x1f/\x7f\xc3\xa9");
  w.end_array();
  EXPECT_EQ(w.text(), "[\n  \"q\\\"b\\\\n\\nr\\rt\\tb\\bf\\f\\u0001\\u001f/\x7f\xc3\xa9\"\n]");
  auto back = parse(w.text());
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->items[0].text, "q\"b\\n\nr\rt\tb\bf\f\x01\x1f/\x7f\xc3\xa9");
}

}  // namespace
}  // namespace tarnwick::config::json
