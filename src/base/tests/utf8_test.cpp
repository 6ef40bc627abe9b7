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

}  // namespace
}  // namespace tarnwick::base
