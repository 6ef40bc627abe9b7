// Text printed in batches (whole writes) and one code point at a time (one byte per write) must
// leave identical cells: code points, styles, wide halves, grapheme marks, wrap flags, cursor and
// the character REP repeats. Random lines of mixed scripts hit every way out of a batch.

#include <random>
#include <string>

#include "helpers.hpp"
#include "same_screen.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

std::string random_stream(uint32_t seed, uint16_t cols, uint16_t rows) {
  static const char* pieces[] = {"\xe4\xb8\xad",
                                 "\xe6\x96\x87",
                                 "\xf0\x9f\x98\x80",
                                 "\xcc\x81",
                                 "\xcc\x88",
                                 "\xc3\xa9",
                                 "\xd0\x96",
                                 "\xe2\x80\x8d",
                                 "\xef\xb8\x8f",
                                 "\xc2\x85",
                                 "x",
                                 "  ",
                                 "abcdefghijklmnopqrst",
                                 "\r",
                                 "\n",
                                 "\b",
                                 "\t",
                                 "\x1b[1;31m",
                                 "\x1b[0m",
                                 "\x1b[44m",
                                 "\x1b[4h",
                                 "\x1b[4l",
                                 "\x1b[?7l",
                                 "\x1b[?7h",
                                 "\x1b[3b",
                                 "\x1b(0",
                                 "\x1b(B",
                                 "\x1b"
                                 "N",
                                 "\x1b[2K",
                                 "\x1b[3@",
                                 "\x1b[2P",
                                 "\x1b[?2027h",
                                 "\x1b[?2027l"};
  std::mt19937 rng(seed);
  std::string s = "\x1b[?69h\x1b[3;" + std::to_string(cols - 3) + "s";
  for (int i = 0; i < 600; ++i) {
    uint32_t r = rng() % 100;
    if (r < 6) {
      s +=
          "\x1b[" + std::to_string(1 + rng() % rows) + ";" + std::to_string(1 + rng() % cols) + "H";
    } else if (r < 8) {
      s += rng() % 2 ? "\x1b[?69l" : "\x1b[?69h\x1b[3;" + std::to_string(cols - 3) + "s";
    } else {
      s += pieces[rng() % std::size(pieces)];
    }
  }
  return s;
}

// The lines a screen pushed into its scrollback, cell for cell.
void expect_same_history(const TerminalCore& a, const TerminalCore& b, const std::string& label) {
  ASSERT_EQ(a.history.size(), b.history.size()) << label;
  Row ra, rb;
  for (size_t i = 0; i < a.history.size(); ++i) {
    a.history.get(i, ra, a.cols);
    b.history.get(i, rb, b.cols);
    ASSERT_EQ(ra.cells.size(), rb.cells.size()) << label << " line " << i;
    for (size_t x = 0; x < ra.cells.size(); ++x)
      ASSERT_EQ(std::memcmp(&ra.cells[x], &rb.cells[x], sizeof(Cell)), 0)
          << label << " line " << i << " col " << x;
    EXPECT_EQ(ra.wrapped, rb.wrapped) << label << " line " << i;
  }
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs of one kind of text take shorter paths than mixed text (three-byte characters decoded
// without the general checks, a fresh row written without reading its cells). Each case is
// written whole and cut in two at every byte, and must leave the cells, the cursor and the
// scrollback the general path leaves when it gets one byte at a time.
TEST(PrintPaths, TextRunsMatchTheGeneralPathAtEveryCut) {
  const std::string ideographs = "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe6\xbc\xa2";  // 4 wide
  const std::string acute = "\xcc\x81", zwj = "\xe2\x80\x8d", vs16 = "\xef\xb8\x8f";
  const std::string man = "\xf0\x9f\x91\xa8", woman = "\xf0\x9f\x91\xa9", girl = "\xf0\x9f\x91\xa7";
  struct Case {
    const char* name;
    uint16_t cols;
    std::string before;  // written whole first
    std::string text;
  };
  const Case cases[] = {
      // Odd widths put a wide character at the last column; the rows scroll into history.
      {"wrapping_ideographs", 9, "", repeat(ideographs, 10)},
      {"wrapping_after_one_narrow", 10, "a",
       repeat(ideographs, 6) + "\r\n" + repeat(ideographs, 3)},
      // More characters than one batch of the decoder holds.
      {"longer_than_a_batch", 80, "", repeat(ideographs, 80)},
      {"right_margin", 12, "\x1b[?69h\x1b[3;8s\x1b[1;3H",
       repeat(ideographs, 4) + "ab" + ideographs},
      {"marks_at_run_edges", 11, "",
       acute + "\xe4\xb8\xad" + acute + "\xe6\x96\x87" + acute + acute + "a" + acute + ideographs +
           zwj + "\r" + acute + "\xe5\xad\x97"},
      {"zwj_family_and_presentation", 14, "",
       man + zwj + woman + zwj + girl + ideographs + "\xe2\x9d\xa4" + vs16 + man +
           "\xf0\x9f\x8f\xbd" + ideographs},
      {"same_in_grapheme_mode", 14, "\x1b[?2027h",
       man + zwj + woman + zwj + girl + ideographs + "\xe2\x9d\xa4" + vs16 + "x" + vs16 +
           "\xe4\xb8\xad" + acute},
      {"over_narrow_text", 10, "abcdefghijklmn\r", ideographs + "e" + acute + "\xe5\xad\x97"},
      {"over_wide_text", 10, repeat(ideographs, 2) + "\r", "ab\xe4\xb8\xad" + acute + "c"},
      {"pending_wrap_first", 10, "abcdefghij", ideographs},
      {"insert_mode", 10, "abcdefgh\r\x1b[4h", ideographs + "x"},
      {"other_lengths", 16, "",
       "\xc3\xa9\xd0\x96" + ideographs + "\xf0\xa0\x80\x80\xf0\x9f\x98\x80" + "\xe2\x9a\xa1" +
           "\xea\xb0\x80\xef\xbc\xa1"},
      // A long ASCII stretch inside a run of ideographs is handed back to the ASCII path.
      {"ascii_stretches", 20, "",
       ideographs + "abcdefghijklmnopqrstuvwxyz" + ideographs + " ab " + ideographs},
      // Overlong, surrogate, cut short, a stray continuation, a lead without its tail, bytes
      // that never begin a character; then the forms at the edges of the three-byte range.
      {"malformed", 12, "",
       "\xe4\xb8\xad\xe0\x80\x80\xe6\x96\x87\xed\xa0\x80\xe5\xad\x97\xe4\xb8"
       "a\xb8\xad\xe4\x41\xf0\x9f\x98\xe4\xb8\xad\xc0\xaf\xff\xe4\xb8\xad"
       "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd\xf4\x90\x80\x80\xe4\xb8\xad"},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.before + c.text;
    auto general = make_terminal(c.cols, 4);
    for (char ch : bytes) general->write(&ch, 1);
    const TerminalCore& want = *general->impl().core;
    for (size_t cut = c.before.size(); cut <= bytes.size(); ++cut) {
      const std::string label = std::string(c.name) + " cut at " + std::to_string(cut);
      auto t = make_terminal(c.cols, 4);
      t->write(c.before);
      t->write(bytes.substr(c.before.size(), cut - c.before.size()));
      t->write(bytes.substr(cut));
      SCOPED_TRACE(label);
      expect_same_screen(*t->impl().core, want, static_cast<uint32_t>(cut));
      expect_same_history(*t->impl().core, want, label);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(PrintPaths, BatchedTextMatchesOneCodePointAtATime) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    const uint16_t cols = static_cast<uint16_t>(8 + seed % 13), rows = 5;
    std::string bytes = random_stream(seed, cols, rows);
    auto whole = make_terminal(cols, rows);
    whole->write(bytes);
    auto bytewise = make_terminal(cols, rows);
    for (char ch : bytes) bytewise->write(&ch, 1);
    expect_same_screen(*whole->impl().core, *bytewise->impl().core, seed);
    EXPECT_EQ(whole->screen_text(), bytewise->screen_text()) << "seed " << seed;
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
