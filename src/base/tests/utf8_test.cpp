#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarnwick::base {
namespace {

TEST(Utf8, DecodeGivesCodePointsAndOneReplacementPerBadPart) {
  EXPECT_EQ(decode_utf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), U"a\u00e9\u20ac\U0001F600");
  EXPECT_EQ(decode_utf8("\xff"
                        "a\xe2\x82"
                        "b\xed\xa0\x80"),
            U"\uFFFDa\uFFFDb\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(decode_utf8(""), U"");
}

// ASCII is skipped by whole words, so each bad sequence is tried after runs of every length
// around a word's: the answer is always the offset of its first byte.
TEST(Utf8, TheFirstInvalidByteIsFoundAfterAnyRunOfAscii) {
  const char* bad[] = {"\xff", "\xc3", "\xe2\x82x", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
  for (std::size_t run : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
    const std::string ascii(run, 'a');
    for (const char* b : bad) {
      SCOPED_TRACE(std::to_string(run) + " then " + b);
      EXPECT_EQ(invalid_utf8_at(ascii + b + "tail of ascii text"), std::optional<std::size_t>(run));
      EXPECT_FALSE(valid_utf8(ascii + b));
    }
    EXPECT_EQ(invalid_utf8_at(ascii), std::nullopt);
    EXPECT_EQ(invalid_utf8_at(ascii + "\xc3\xa9" + ascii + "\xf0\x9f\x98\x80"), std::nullopt);
  }
  EXPECT_EQ(invalid_utf8_at("abc\xff"
                            "defghijk"),
            std::optional<std::size_t>(3));
  EXPECT_EQ(invalid_utf8_at("abcdefgh\xc3\xa9"
                            "abcdefghij\xff"),
            std::optional<std::size_t>(20));
}

// Well-formed bytes stay as they are; each bad part becomes one U+FFFD, wherever it lies.
TEST(Utf8, LossyKeepsGoodRunsAndReplacesEachBadPart) {
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"plain text\n", "plain text\n"},
      {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z"},
      {"\xff"
       "a\xe2\x82"
       "b\xed\xa0\x80",
       r + "a" + r + "b" + r + r + r},
      {"cut at the end \xf0\x9f\x98", "cut at the end " + r},
      {"\xc0\xaf overlong", r + r + " overlong"},
      {"x\x80\x80y\xc3\xa9", "x" + r + r + "y\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(lossy_utf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tarnwick::base
