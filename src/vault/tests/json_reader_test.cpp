// The vault's JSON reader: how strings decode, and the exact words and place of every broken
// string (other programs reading the same file report it in these words).

#include <gtest/gtest.h>

#include "vault/json_reader.hpp"

namespace tarnwick::vault::json {
namespace {

// The expected columns are one-based and name the closing quote of each string. In the first, the
// bracket, opening quote and letter a end at column 3, eight two-character escapes at 19, four
// six-character escapes at 43, z at 44 and the quote at 45. The comma, space and second string
// then end at 50.
TEST(JsonReader, StringsDecodeEveryEscape) {
  auto v = parse(R"(["a\"\\\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00z", "x"])");
  ASSERT_TRUE(v.ok()) << v.error().message;
  ASSERT_EQ(v->items.size(), 2u);
  // The last two escapes are one surrogate pair: 0x10000 + (0x3d << 10) + 0x200 is U+1F600, which
  // takes the four bytes f0 9f 98 80.
  EXPECT_EQ(v->items[0].text, "a\"\\/\b\f\n\r\t\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
  EXPECT_EQ(v->items[0].end.column, 45u);
  EXPECT_EQ(v->items[1].end.column, 50u);
}

TEST(JsonReader, BrokenStringsAreNamedWhereTheyBreak) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The doubled backslashes leave a literal backslash in the expected message.
  const std::string control = "control character (\\u0000-\\u001F) found while parsing a string";
  const Case cases[] = {
      {"no closing quote", "\"abc", "EOF while parsing a string at line 1 column 4"},
      {"backslash at the end", "\"a\\", "EOF while parsing a string at line 1 column 3"},
      {"raw control byte", "\"a\x01z\"", control + " at line 1 column 3"},
      {"raw line break", "\"a\nb\"", control + " at line 2 column 0"},
      {"unknown escape", "\"\\q\"", "invalid escape at line 1 column 3"},
      {"unknown escape on line 2", "[\n  \"\\q\"]", "invalid escape at line 2 column 5"},
      {"non-hex digit", "\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"text ends in the digits", "\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"text ends after a bad digit", "\"\\u1G", "invalid escape at line 1 column 5"},
      {"low surrogate alone", "\"\\udc00\"",
       "lone leading surrogate in hex escape at line 1 column 7"},
      {"high surrogate then a letter", "\"\\ud800x\"",
       "unexpected end of hex escape at line 1 column 8"},
      {"high surrogate at the end", "\"\\ud800", "unexpected end of hex escape at line 1 column 7"},
      {"high surrogate then another escape", "\"\\ud800\\n\"",
       "unexpected end of hex escape at line 1 column 9"},
      {"high surrogate then a backslash at the end", "\"\\ud800\\",
       "unexpected end of hex escape at line 1 column 8"},
      {"high surrogate then no low one", "\"\\ud800\\u0041\"",
       "lone leading surrogate in hex escape at line 1 column 13"},
      {"text ends in the low digits", "\"\\ud800\\u00",
       "EOF while parsing a string at line 1 column 11"},
      {"bad low digit", "\"\\ud800\\udcZ0\"", "invalid escape at line 1 column 12"},
      {"after a decoded string", "[\"\\u00e9\" x]", "expected `,` or `]` at line 1 column 11"},
      {"key with a bad escape", "{\"\\x\": 1}", "invalid escape at line 1 column 4"},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    // This has to stop the test, because the next line reads an error that a successful parse does
    // not hold.
    ASSERT_FALSE(v.ok()) << c.name;
    EXPECT_EQ(v.error().message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::vault::json
