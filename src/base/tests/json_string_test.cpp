// JSON string literals: what decodes to what, which fault a broken literal reports and the two
// offsets it names, and how bytes are escaped on the way out.

#include "base/json_string.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace tarnwick::base {
namespace {

using F = JsonStringFault;

// The literal starts at offset 1, so a result counted from the quote instead of from the start of
// the text would fail.
TEST(JsonString, DecodesEscapesAndPairs) {
  struct Case {
    std::string_view text;  // a literal, its opening quote at offset 1
    std::string content;
    // Offset just past the closing quote, in bytes: in the second row "é" takes offsets 8 and 9,
    // the quote is at 10, and `end` is 11 with the "x" left unread.
    std::size_t end;
  };
  const Case cases[] = {
      {R"(["")", "", 3},
      {R"(["plain é"x)", "plain \xc3\xa9", 11},
      {R"(["\"\\\/\b\f\n\r\t"])", "\"\\/\b\f\n\r\t", 19},
      {R"(["\u0041\u00e9\u20aC\uFFFF"])", "A\xc3\xa9\xe2\x82\xac\xef\xbf\xbf", 27},
      {R"(["\ud83d\ude00\uDBFF\uDFFF"])", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf", 27},
      {R"(["\u0000"])", std::string(1, '\0'), 9},
  };
  for (const auto& c : cases) {
    // Text already in `out` must survive, since decoding appends.
    std::string out = "kept:";
    auto r = decode_json_string(c.text, 1, out);
    ASSERT_TRUE(r.ok()) << c.text;
    EXPECT_EQ(*r, c.end) << c.text;
    EXPECT_EQ(out, "kept:" + c.content) << c.text;
  }
}

TEST(JsonString, NamesEachFaultAndWhereItIs) {
  struct Case {
    std::string_view text;  // a literal, its opening quote at offset 0
    F fault;
    std::size_t at;
    std::size_t end;
  };
  const Case cases[] = {
      {"\"abc", F::unterminated, 4, 4},
      {"\"ab\\", F::unterminated, 4, 4},
      {"\"a\x1f\"", F::control_character, 2, 3},
      {"\"a\n\"", F::control_character, 2, 3},
      {"\"\\x\"", F::bad_escape, 2, 3},
      {"\"\\U0041\"", F::bad_escape, 2, 3},
      {"\"\\u00g1\"", F::bad_escape, 5, 6},
      {"\"\\u00", F::short_hex, 3, 5},
      {"\"\\u", F::short_hex, 3, 3},
      {"\"\\u0z", F::short_bad_hex, 3, 5},
      {"\"\\udc00\"", F::lone_surrogate, 7, 7},
      {"\"\\udfff", F::lone_surrogate, 7, 7},
      {"\"\\ud800\"", F::unpaired_high, 7, 8},
      {"\"\\ud800", F::unpaired_high, 7, 7},
      {"\"\\ud800\\", F::unpaired_high, 7, 8},
      {"\"\\ud800\\n\"", F::unpaired_high, 7, 9},
      {"\"\\ud800\\ud800\"", F::lone_surrogate, 13, 13},
      {"\"\\ud800\\u0041\"", F::lone_surrogate, 13, 13},
      {"\"\\ud800\\udc", F::short_hex, 9, 11},
      {"\"\\ud800\\udq", F::short_bad_hex, 9, 11},
      {"\"\\ud800\\udcx0\"", F::bad_escape, 11, 12},
  };
  for (const auto& c : cases) {
    std::string out;
    auto r = decode_json_string(c.text, 0, out);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().fault, c.fault) << c.text;
    EXPECT_EQ(r.error().at, c.at) << c.text;
    EXPECT_EQ(r.error().end, c.end) << c.text;
  }
}

TEST(JsonString, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string_view raw;
    std::string_view quoted;
  };
  // The control bytes are given with an explicit length of 4, because the leading NUL would
  // otherwise end the string. The last row shows that a slash, DEL and bytes from 0x80 up, even an
  // invalid 0xff, pass unchanged.
  const Case cases[] = {
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string_view("\x00\x01\x0b\x1f", 4), R"("\u0000\u0001\u000b\u001f")"},
      {"/ \x7f \xc3\xa9 \xff", "\"/ \x7f \xc3\xa9 \xff\""},
  };
  for (const auto& c : cases) {
    std::string out = ">";
    append_json_string(out, c.raw);
    EXPECT_EQ(out, ">" + std::string(c.quoted));
  }
  // What goes out reads back to the same bytes.
  std::string all;
  // Stops before 0x80, as single bytes above that are not valid UTF-8; NUL has its place in the
  // tables above.
  for (int b = 1; b < 0x80; ++b) all += static_cast<char>(b);
  std::string quoted, back;
  append_json_string(quoted, all);
  auto r = decode_json_string(quoted, 0, back);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, quoted.size());
  EXPECT_EQ(back, all);
}

}  // namespace
}  // namespace tarnwick::base
