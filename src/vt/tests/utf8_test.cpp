/*
 * Checks the lenient UTF-8 decoder against a table of valid and broken byte sequences, and that
 * assign_lossy overwrites its target on valid, invalid and empty input.
 */
#include "vt/utf8.hpp"

#include <gtest/gtest.h>

namespace tarnwick::vt {
namespace {

constexpr const char* R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, LossyReplacesEachMaximalInvalidSubpart) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::string r = R;
  const Case cases[] = {
      {"ascii", "plain", "plain"},
      {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
       "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"truncated at the end is one replacement", "a\xF0\x9F\x98", "a" + r},
      {"truncated before ascii keeps the ascii", "\xE2\x82x", r + "x"},
      {"lone continuation", "\x80x", r + "x"},
      {"overlong form: every byte", "\xE0\x80\x80", r + r + r},
      {"overlong two-byte lead", "\xC0\xAF", r + r},
      {"surrogate: every byte", "\xED\xA0\x80", r + r + r},
      {"above U+10FFFF: every byte", "\xF4\x90\x80\x80", r + r + r + r},
      {"invalid lead", "\xFF\xFEok", r + r + "ok"},
      {"highest scalar", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"nul is valid", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    // A cut-off sequence collapses to one replacement: F0 9F 98 is a correct prefix of three
    // bytes. In E0 80 80 the second byte is already out of range, so E0 is replaced alone and each
    // 80 follows as a lone continuation byte, three in all.
    EXPECT_EQ(utf8::lossy(c.in), c.out) << c.name;
    EXPECT_EQ(utf8::valid(c.in), c.in == c.out) << c.name;
  }
}

TEST(Utf8, AssignReplacesPreviousContents) {
  std::string s = "a much longer previous text than the next";
  utf8::assign_lossy(s, "x\xFF");
  EXPECT_EQ(s, std::string("x") + R);
  utf8::assign_lossy(s, "");
  EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace tarnwick::vt
