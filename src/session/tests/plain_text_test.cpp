/*
 * Feeds terminal output to PlainText and compares the plain lines that come out. Cursor moves and
 * erasing work on the current line, which is given out at its newline, so later characters can
 * overwrite earlier ones. State carries over between feed() calls, which is why some cases cut a
 * character or an escape sequence between chunks. An unfinished last line comes out through
 * end_line(), after has_chars() has said that there is one.
 */
#include "session/plain_text.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick::session {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  std::string lines;
};

// The stamp source counts its calls, so the numbers in the result show how often and in what order
// lines were stamped.
std::string convert(const std::vector<std::string>& chunks, bool stamps = false) {
  int n = 0;
  PlainText t(stamps, [&] { return "[t" + std::to_string(++n) + "] "; });
  std::string out;
  for (const auto& c : chunks) out += t.feed(c);
  if (t.has_chars()) out += t.end_line();
  return out;
}

TEST(PlainText, Lines) {
  // Columns count from 1 in a column sequence and a missing number means 1: in abcdef, ESC[3G puts
  // X over c and ESC[G puts Y over a, giving YbXdef. A relative move counts cells: after abc, 2
  // left lands on b, and erasing from there leaves a.
  const Case cases[] = {
      {"carriage return overwrites", {"abc\rxy\n"}, "xyc\n"},
      {"backspace", {"abc\b\bX\n"}, "aXc\n"},
      {"backspace stops at the start", {"\b\bab\n"}, "ab\n"},
      {"cursor left and erase", {"abc\x1b[2D\x1b[K\n"}, "a\n"},
      {"erase to the start", {"abcd\x1b[2D\x1b[1K\n"}, "  cd\n"},
      {"erase the line", {"abcd\x1b[2K\n"}, "\n"},
      {"cursor right pads", {"a\x1b[3Cb\n"}, "a   b\n"},
      {"column", {"abcdef\x1b[3GX\x1b[GY\n"}, "YbXdef\n"},
      {"plus sign", {"abc\x1b[+2DX\n"}, "aXc\n"},
      {"colours", {"\x1b[1;31mred\x1b[0m\n"}, "red\n"},
      {"private sequence", {"\x1b[?25lhidden\x1b[?25h\n"}, "hidden\n"},
      {"several parameters ignored", {"abc\x1b[1;2Dz\n"}, "abcz\n"},
      {"title by bell", {"\x1b]0;title\x07text\n"}, "text\n"},
      {"title by string terminator", {"\x1b]2;t\x1b\\text\n"}, "text\n"},
      {"escape inside a string", {"\x1bPq\x1bx\x1b\\ok\n"}, "ok\n"},
      {"charset swallows one", {"\x1b(Bx\n"}, "x\n"},
      {"other escape ends",
       {"\x1b"
        "7a\x1b"
        "8\n"},
       "a\n"},
      {"trailing blanks dropped", {"a  \t \n"}, "a\n"},
      {"tab kept inside", {"a\tb\n"}, "a\tb\n"},
      {"controls dropped",
       {"a\x07\x01\x0e"
        "b\xc2\x85"
        "c\n"},
       "abc\n"},
      {"character split between chunks", {"caf\xc3", "\xa9\n"}, "caf\xc3\xa9\n"},
      {"four bytes split", {"\xf0\x9f", "\x98", "\x80\n"}, "\xf0\x9f\x98\x80\n"},
      {"invalid bytes", {"a\xff\xc3(b\n"}, "a\xef\xbf\xbd\xef\xbf\xbd(b\n"},
      {"sequence split between chunks", {"ab\x1b[", "1", "D", "X\n"}, "aX\n"},
      {"empty line", {"\n\n"}, "\n\n"},
      {"unfinished line at the end", {"tail"}, "tail\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(convert(c.chunks), c.lines) << c.name;
}

TEST(PlainText, ColumnsAndParametersAreBounded) {
  // A cursor pushed far right writes nothing past the last column.
  auto far = convert({"\x1b[99999999999999999999Cx\n"});
  EXPECT_EQ(far, "\n");
  std::string wide(70000, 'w');
  // Of the 70000 letters kMaxColumn stay; the one more is the newline.
  EXPECT_EQ(convert({wide + "\n"}).size(), PlainText::kMaxColumn + 1);
  // A number too long for any counter still moves only as far as the line goes.
  EXPECT_EQ(convert({"ab\x1b[" + std::string(40, '1') + "Dc\n"}), "cb\n");
}

// The first line arrives in two chunks but takes one stamp, at its a.
TEST(PlainText, TimeStamps) {
  // Taken when the line received its first character; an empty line keeps no trailing blank.
  EXPECT_EQ(convert({"a", "b\n", "\n", "\rc\n"}, true), "[t1] ab\n[t2]\n[t3] c\n");
}

}  // namespace
}  // namespace tarnwick::session
