#include "base/utf8.hpp"

#include <gtest/gtest.h>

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
