// What the engine answers to a program's queries, and what it refuses to answer.

#include <ostream>
#include <string>
#include <vector>

#include "helpers.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

// Feeds escape sequences to a terminal and compares what it sends back, byte for byte, with the
// expected string. A Recorder passed to make_terminal collects the replies and callback events,
// and in the size and colour scheme tests it also supplies the values the terminal asks for.
// Queries that need only a write go through the table; those that need a resize or a change of
// recorder state between writes have tests of their own. Replies accumulate in one string, so one
// case can check several answers and their order.
struct Case {
  const char* name;
  std::string bytes;
  std::string reply;
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// An empty reply means the terminal must stay silent. Some rows depend on state set earlier in the
// same bytes: in cpr_at_pending_wrap, "abc" from column 78 fills 78 to 80 and the waiting cursor
// reports 80, not 81. In kitty_set_modes the flags start at 3, mode 2 adds 4 to make 7, and mode 3
// removes 1, leaving 6.
const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"da1", "\x1b[c", "\x1b[?62;22c"},
      {"da1_explicit_zero", "\x1b[0c", "\x1b[?62;22c"},
      {"da2", "\x1b[>c", "\x1b[>1;10;0c"},
      {"dsr_status", "\x1b[5n", "\x1b[0n"},
      {"cpr", "\x1b[3;7H\x1b[6n", "\x1b[3;7R"},
      {"cpr_in_origin_mode_is_relative", "\x1b[2;4r\x1b[?6h\x1b[2;3H\x1b[6n", "\x1b[2;3R"},
      {"cpr_at_pending_wrap", "\x1b[1;78Habc\x1b[6n", "\x1b[1;80R"},
      {"decxcpr", "\x1b[2;2H\x1b[?6n", "\x1b[?2;2;1R"},
      {"decrqm_set_and_reset", "\x1b[?2004h\x1b[?2004$p\x1b[?1$p", "\x1b[?2004;1$y\x1b[?1;2$y"},
      {"decrqm_unknown", "\x1b[?4242$p", "\x1b[?4242;0$y"},
      {"decrqm_ansi_insert", "\x1b[4h\x1b[4$p", "\x1b[4;1$y"},
      {"decrqm_alternate_scroll_on_by_default", "\x1b[?1007$p", "\x1b[?1007;1$y"},
      {"xtversion", "\x1b[>q", "\x1bP>|tarnwick 0.1\x1b\\"},
      {"decrqss_sgr", "\x1b[1;3;38;5;100;48;2;1;2;3m\x1bP$qm\x1b\\",
       "\x1bP1$r0;1;3;38:5:100;48:2::1:2:3m\x1b\\"},
      {"decrqss_margins", "\x1b[2;5r\x1bP$qr\x1b\\", "\x1bP1$r2;5r\x1b\\"},
      {"decrqss_cursor_style", "\x1b[4 q\x1bP$q q\x1b\\", "\x1bP1$r4 q\x1b\\"},
      {"decrqss_unknown_does_not_echo", "\x1bP$qevil\x1b\\", "\x1bP0$r\x1b\\"},
      {"xtgettcap_not_found_without_echo", "\x1bP+q544e\x1b\\", "\x1bP0+r\x1b\\"},
      {"osc_palette_query_bel", "\x1b]4;1;?\x07", "\x1b]4;1;rgb:cdcd/0000/0000\x07"},
      {"osc_palette_query_st", "\x1b]4;1;#102030\x1b\\\x1b]4;1;?\x1b\\",
       "\x1b]4;1;rgb:1010/2020/3030\x1b\\"},
      {"osc_background_query", "\x1b]11;rgb:ff/8/0\x07\x1b]11;?\x07",
       "\x1b]11;rgb:ffff/8888/0000\x07"},
      {"osc_reset_foreground", "\x1b]10;#fff\x07\x1b]110\x07\x1b]10;?\x07",
       "\x1b]10;rgb:e5e5/e5e5/e5e5\x07"},
      {"kitty_query_push_pop", "\x1b[>5u\x1b[?u\x1b[<u\x1b[?u", "\x1b[?5u\x1b[?0u"},
      {"kitty_set_modes", "\x1b[=3;1u\x1b[=4;2u\x1b[=1;3u\x1b[?u", "\x1b[?6u"},
      {"kitty_stack_per_screen", "\x1b[>1u\x1b[?1049h\x1b[?u\x1b[?1049l\x1b[?u",
       "\x1b[?0u\x1b[?1u"},
      {"ris_clears_kitty_flags",
       "\x1b[>9u\x1b"
       "c\x1b[?u",
       "\x1b[?0u"},
      // Never answered: these would type program-chosen text into the shell.
      {"no_title_report", "\x1b]2;rm -rf\x07\x1b[21t\x1b[20t", ""},
      {"no_enq_answerback", "\x05", ""},
      {"no_clipboard_read", "\x1b]52;c;?\x07", ""},
      {"size_queries_wait_for_first_resize", "\x1b[18t\x1b[14t\x1b[16t", ""},
      {"colour_scheme_query_needs_an_answer", "\x1b[?996n", ""},
  };
  return c;
}

class Replies : public ::testing::TestWithParam<Case> {};

TEST_P(Replies, AnswerExactly) {
  Recorder rec;
  auto t = make_terminal(80, 24, &rec);
  t->write(GetParam().bytes);
  // Equality over the whole string also catches an extra or repeated answer.
  EXPECT_EQ(rec.replies, GetParam().reply);
}

// The case name becomes part of the gtest name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Replies, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Replies, SizeQueriesAfterResize) {
  Recorder rec;
  auto t = make_terminal(80, 24, &rec);
  // Filled in before any resize, so the silence below cannot come from a callback with nothing to
  // report. The order is rows then columns, the reverse of resize.
  rec.size = SizeReport{30, 100, 9, 18};
  t->write("\x1b[18t");
  EXPECT_EQ(rec.replies, "") << "no resize yet";
  ASSERT_EQ(t->resize(100, 30, 9, 18), Status::ok);
  t->write("\x1b[18t\x1b[14t\x1b[16t");
  // Pixel sizes are cells times cell size, height first: 30 * 18 = 540 and 100 * 9 = 900.
  EXPECT_EQ(rec.replies, "\x1b[8;30;100t\x1b[4;540;900t\x1b[6;18;9t");
  rec.replies.clear();
  // With no size stored, the callback declines, and the query goes unanswered even after a resize.
  rec.size.reset();
  t->write("\x1b[18t");
  EXPECT_EQ(rec.replies, "") << "the callback declined";
}

TEST(Replies, ColourSchemeThroughCallback) {
  Recorder rec;
  auto t = make_terminal(80, 24, &rec);
  rec.scheme = ColorScheme::dark;
  t->write("\x1b[?996n");
  // Changed between two identical queries, so the second answer must come from a fresh callback,
  // not a remembered value.
  rec.scheme = ColorScheme::light;
  t->write("\x1b[?996n");
  EXPECT_EQ(rec.replies, "\x1b[?997;1n\x1b[?997;2n");
}

TEST(Callbacks, BellPwdAndClipboard) {
  Recorder rec;
  auto t = make_terminal(80, 24, &rec);
  t->write("\x07\x1b]0;title\x07");
  EXPECT_EQ(rec.bells, 1) << "the BEL ending an OSC is not a bell";
  t->write("\x1b]7;file://host/home/a%20b\x1b\\");
  EXPECT_EQ(rec.pwd_changes, 1);
  std::string_view pwd;
  ASSERT_EQ(t->get_pwd(pwd), Status::ok);
  // The URL is kept as sent, with %20 left undecoded.
  EXPECT_EQ(pwd, "file://host/home/a%20b");
  // The base64 payload is split across two writes, "hel" then "lo", so the unfinished OSC must
  // survive between them.
  t->write("\x1b]52;c;aGVs");
  t->write("bG8=\x07\x1b]52;p;d29ybGQ=\x1b\\");
  ASSERT_EQ(rec.clipboard.size(), 2u);
  EXPECT_EQ(rec.clipboard[0], "hello");
  EXPECT_EQ(rec.clipboard_where[0], ClipboardLocation::standard);
  EXPECT_EQ(rec.clipboard[1], "world");
  EXPECT_EQ(rec.clipboard_where[1], ClipboardLocation::primary);
}

TEST(Callbacks, OversizeClipboardReportsItsSizeWithoutData) {
  Recorder rec;
  auto t = make_terminal(80, 24, &rec);
  // The limit counts decoded bytes and is inclusive: the first payload is 8 base64 characters but
  // 6 bytes.
  ASSERT_EQ(t->set_clipboard_write_max_bytes(6), Status::ok);
  t->write(
      "\x1b]52;c;"
      "YWJjZGVm"
      "\x07");  // 6 bytes: kept
  t->write(
      "\x1b]52;c;"
      "YWJjZGVmZw=="
      "\x07");  // 7 bytes: too large
  ASSERT_EQ(rec.clipboard.size(), 2u);
  EXPECT_FALSE(rec.clipboard_oversize[0]);
  EXPECT_EQ(rec.clipboard[0], "abcdef");
  EXPECT_TRUE(rec.clipboard_oversize[1]);
  EXPECT_EQ(rec.clipboard_sizes[1], 7u);
  EXPECT_EQ(rec.clipboard[1], "");
}

TEST(Callbacks, LongTitleIsDroppedAndParsingGoesOn) {
  Recorder rec;
  auto t = make_terminal(20, 2, &rec);
  // The text and query after the terminator show that parsing has left the string; leaked title
  // characters would show up in row 0.
  std::string s = "\x1b]2;" + std::string(200000, 'x') + "\x07ok\x1b[c";
  t->write(s);
  EXPECT_EQ(t->row_text(0), "ok");
  EXPECT_EQ(rec.replies, "\x1b[?62;22c");
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
