/*
 * Checks how values and keys are written as TOML source, and how byte strings that are not valid
 * UTF-8 are detected and repaired. Both halves are tables of inputs with the exact text expected.
 */
#include "config/toml_text.hpp"

#include <gtest/gtest.h>

#include "config/utf8.hpp"

namespace tarnwick::config {
namespace {

TEST(TomlText, DecimalsAreWholeOrOneDecimalPlace) {
  struct Case {
    float value;
    const char* text;
  };
  // Halves round away from zero: 12.25 gives `12.3` and -1.25 gives `-1.3`. A number that only
  // becomes whole by rounding keeps its decimal, so 12.96 is `13.0` while 13 is `13`, and negative
  // zero loses its sign.
  for (auto c : {Case{13, "13"}, Case{1.4f, "1.4"}, Case{12.25f, "12.3"}, Case{12.21f, "12.2"},
                 Case{12.24f, "12.2"}, Case{-0.0f, "0"}, Case{-1.25f, "-1.3"}, Case{12.96f, "13.0"},
                 Case{0.05f, "0.1"}, Case{100, "100"}}) {
    EXPECT_EQ(toml_text::decimal(c.value), c.text) << c.value;
  }
}

TEST(TomlText, StringsAndKeys) {
  EXPECT_EQ(toml_text::quote("a\"b\\c\n\t\x01\x7f中"), "\"a\\\"b\\\\c\\n\\t\\u0001\\u007F中\"");
  // Letters, digits, `-` and `_` may stand bare; a dot or an empty key forces quotes, because a
  // bare dot would split the key in two.
  EXPECT_EQ(toml_text::key("tab-close_2"), "tab-close_2");
  EXPECT_EQ(toml_text::key("tab.close"), "\"tab.close\"");
  EXPECT_EQ(toml_text::key(""), "\"\"");
  EXPECT_EQ(toml_text::inline_table({}), "{}");
  EXPECT_EQ(toml_text::inline_table({{"a b", "1"}, {"c", "[]"}}), "{ \"a b\" = 1, c = [] }");
  EXPECT_EQ(toml_text::string_array({"x", ""}), "[\"x\", \"\"]");
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string in, out;
    bool valid;
  };
  // U+FFFD in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", "plain", true},
      {"中文", "中文", true},
      {"a\xff"
       "b",
       "a" + r + "b", false},
      {"\xe4\xb8", r, false},                      // truncated sequence: one replacement
      {"\xc0\xaf", r + r, false},                  // overlong form
      {"\xed\xa0\x80", r + r + r, false},          // surrogate
      {"\xf4\x90\x80\x80", r + r + r + r, false},  // beyond U+10FFFF
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lossy_utf8(c.in), c.out) << c.in;
    EXPECT_EQ(valid_utf8(c.in), c.valid) << c.in;
  }
}

}  // namespace
}  // namespace tarnwick::config
