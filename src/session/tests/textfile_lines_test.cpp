// The line breaks a file had, carried from the text as read to the text as saved: found as the
// file has them, handed back by line identity after edits, and written again byte for byte.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "session/textfile/codec.hpp"

namespace tarnwick::session::textfile {
namespace {

using B = Break;

TEST(TextfileLines, BreaksAreFoundAsTheFileHasThem) {
  const std::string text =
      "a\rb\r\nc\nd\xE2\x80\xA8"
      "e\xE2\x80\xA9"
      "f\xEF\xB7\x90g\xEF\xB7\x91h\r\r\n\n";
  auto got = line_breaks(text);
  EXPECT_EQ(got.breaks, (std::vector<B>{B::Cr, B::CrLf, B::Lf, B::Para, B::Fdd0, B::Fdd1, B::Cr,
                                        B::CrLf, B::Lf}));
  // U+2028 breaks no line: "d", U+2028, "e" is one line of three characters.
  EXPECT_EQ(got.longest, 3u);
  // The decoder's text has each CR LF as LF already; every break is then one LF.
  auto decoded = decode(text);
  EXPECT_EQ(decoded.lines.breaks, got.breaks);
  EXPECT_EQ(one_lf_each(decoded.text),
            "a\nb\nc\nd\xE2\x80\xA8"
            "e\nf\ng\nh\n\n\n");
  EXPECT_EQ(line_breaks(std::string(70'000, 'x') + "\n\xE4\xB8\xAD").longest, 70'000u);
}

TEST(TextfileLines, EditsKeepTheBreaksOfTheLinesTheyDidNotTouch) {
  // Before: one(CR) two(CRLF) three(LF) four(PS) five; the file's usual break is CRLF.
  const std::string before = "one\ntwo\nthree\nfour\nfive";
  const std::vector<B> breaks = {B::Cr, B::CrLf, B::Lf, B::Para};
  struct Case {
    const char* name;
    std::string now;
    std::vector<B> expected;
  } cases[] = {
      {"unchanged", before, breaks},
      {"a character typed in a line", "onex\ntwo\nthree\nfour\nfive", breaks},
      {"a line split: the new break is the usual one, the old one ends the second half",
       "o\nne\ntwo\nthree\nfour\nfive",
       {B::CrLf, B::Cr, B::CrLf, B::Lf, B::Para}},
      {"two lines joined take the second one's break",
       "onetwo\nthree\nfour\nfive",
       {B::CrLf, B::Lf, B::Para}},
      {"a line removed", "one\nthree\nfour\nfive", {B::Cr, B::Lf, B::Para}},
      {"a line added at the end", before + "\nsix", {B::Cr, B::CrLf, B::Lf, B::Para, B::CrLf}},
      {"a line added at the start", "zero\n" + before, {B::CrLf, B::Cr, B::CrLf, B::Lf, B::Para}},
      {"edits far apart",
       "onex\ntwo\nnew\nthree\nfourx\nfive",
       {B::Cr, B::CrLf, B::CrLf, B::Lf, B::Para}},
      {"everything replaced", "x\ny", {B::Para}},
      {"all gone", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(carry_breaks(line_hashes(before), breaks, line_hashes(c.now), B::CrLf), c.expected);
  }
}

TEST(TextfileLines, ATextRoundTripsByteForByteInEveryMenuEncoding) {
  // What the editor does between reading and saving, without the text area: the breaks found,
  // the text with one LF each, the breaks carried and written again, then encoded.
  const std::string any = "one\rtwo\r\nthree\nfour\x01\x1b\x7f\t\f\v|\r\n\r\r\n\nend";
  const std::string unicode = any + "\xE2\x80\xA8u2028\xE2\x80\xA9u2029\r\n";
  const std::map<std::string_view, std::string> script = {
      {"GBK", "\xE4\xB8\xAD\xE6\x96\x87"},    {"gb18030", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"Big5", "\xE4\xB8\xAD\xE6\x96\x87"},   {"Shift_JIS", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"EUC-JP", "\xE6\x97\xA5\xE6\x9C\xAC"}, {"EUC-KR", "\xED\x95\x9C\xEA\xB5\xAD"},
      {"windows-1252", "caf\xC3\xA9"},
  };
  for (auto label : menu_labels()) {
    SCOPED_TRACE(std::string(label));
    const auto* enc = encoding(label);
    ASSERT_TRUE(enc);
    const bool all = enc->name.starts_with("UTF");
    auto it = script.find(label);
    const std::string text =
        (all ? unicode : any) + (it != script.end() ? it->second : "\xE2\x82\xAC");
    auto bytes = encode(text, *enc, false, false);
    ASSERT_TRUE(bytes);
    auto d = decode(*bytes, enc);
    ASSERT_FALSE(d.read_only);
    const auto shown = one_lf_each(d.text);
    const auto fresh = d.crlf ? B::CrLf : B::Lf;
    auto carried = carry_breaks(line_hashes(shown), d.lines.breaks, line_hashes(shown), fresh);
    auto again = encode(with_breaks(shown, carried, fresh), *enc, d.bom, false);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes);
  }
}

}  // namespace
}  // namespace tarnwick::session::textfile
