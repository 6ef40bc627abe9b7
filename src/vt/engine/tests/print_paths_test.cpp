// Text printed in batches (whole writes) and one code point at a time (one byte per write) must
// leave identical cells: code points, styles, wide halves, grapheme marks, wrap flags, cursor and
// the character REP repeats. Random lines of mixed scripts hit every way out of a batch.

#include <random>
#include <string>
#include <vector>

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
      // The same forms inside long runs of ideographs, which are decoded four at a time: at
      // each place of a group of four, and as the last bytes of the text.
      {"malformed_in_long_runs", 40, "",
       repeat(ideographs, 2) + "\xe0\xa0\x80" + repeat(ideographs, 2) + "\xe0\x80\x80" +
           repeat(ideographs, 2) + "\xed\xa0\x80" + repeat(ideographs, 2) + "\xe4\xb8\xad" +
           "\xed\x9f\xbf" + repeat(ideographs, 2) + "\xe4\xb8\xad\xe4\xb8\xad" + "\xe4\xb8" +
           repeat(ideographs, 2) + "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad" + "\xe4\x41" +
           repeat(ideographs, 2) + "\xb8\xad" + repeat(ideographs, 2) + "\xc3\xa9" +
           repeat(ideographs, 2) + "\xe4\xb8"},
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

// A word printed in one piece changes its own cells and no other: not the cells after it (up to
// a row's end or the right margin), nor the colours and attributes of its neighbours, nor a wide
// character beside it except for the other half of one it cuts. Checked against a model for every
// start and length that fits, with the cells stored either way printing has.
struct WordCase {
  const char* name;
  std::string setup;  // after each cell of the rows got a style of its own
  uint16_t left, right;
  bool insert;
};

Cell styled_cell(uint32_t cp, const Pen& p) {
  Cell c;
  c.cp = cp;
  c.fg = p.fg;
  c.bg = p.bg;
  c.attrs = p.attrs;
  return c;
}

// What printing `len` letters at x does to `before`, as a user sees it.
std::vector<Cell> after_word(std::vector<Cell> row, uint16_t x, uint16_t len, const Pen& pen,
                             bool insert, uint16_t right) {
  if (insert) {
    // The cells from x to the margin move right; those pushed past it are gone.
    for (int i = right; i >= x + len; --i) row[i] = row[i - len];
  } else {
    // A wide character cut in two leaves a blank in its other half, with its colours.
    if (row[x].wide == uint8_t(CellWide::spacer_tail)) row[x - 1].cp = 0, row[x - 1].wide = 0;
    const size_t end = x + len;
    if (end < row.size() && row[end].wide == uint8_t(CellWide::spacer_tail))
      row[end].cp = 0, row[end].wide = 0;
  }
  for (uint16_t i = 0; i < len; ++i) row[x + i] = styled_cell('a' + i, pen);
  return row;
}

TEST(PrintPaths, AWordChangesOnlyItsOwnCells) {
  constexpr uint16_t kCols = 24;
  const std::vector<WordCase> cases = {
      {"whole row", "", 0, kCols - 1, false},
      {"left and right margins", "\x1b[?69h\x1b[4;15s", 3, 14, false},
      {"wide characters about",
       "\x1b[1;3H\xe4\xb8\xad\x1b[1;8H\xe6\x96\x87\xe4\xb8\xad\x1b[1;17H\xe4\xb8\xad\x1b[1;23H"
       "\xe6\x96\x87",
       0, kCols - 1, false},
      {"insert mode", "\x1b[4h", 0, kCols - 1, true},
      {"insert mode within margins", "\x1b[4h\x1b[?69h\x1b[4;15s", 3, 14, true},
  };
  struct Restore {
    CellStoreWay was;
    ~Restore() { g_cell_store_way = was; }
  } restore{g_cell_store_way};
  for (const CellStoreWay way : supported_cell_store_ways()) {
    g_cell_store_way = way;
    for (const WordCase& c : cases) {
      for (uint16_t x = c.left; x <= c.right; ++x) {
        for (uint16_t len = 1; x + len <= c.right + 1; ++len) {
          auto t = make_terminal(kCols, 3);
          std::string fill;
          for (uint16_t y = 0; y < 3; ++y)
            for (uint16_t i = 0; i < kCols; ++i)
              fill += "\x1b[" + std::to_string(1 + i % 2) + ";38;5;" + std::to_string(16 + i) +
                      ";48;5;" + std::to_string(100 + y * kCols + i) + "m" +
                      static_cast<char>('A' + i);
          t->write(fill + "\x1b[0m" + c.setup);
          TerminalCore& core = *t->impl().core;
          std::vector<std::vector<Cell>> before;
          for (uint16_t y = 0; y < 3; ++y) before.push_back(core.scr->at(y).cells);
          t->write("\x1b[1;" + std::to_string(x + 1) + "H\x1b[3;31;44m" +
                   std::string("abcdefghijklmnopqrstuvwx").substr(0, len));
          const std::string where = std::string(c.name) + ", store way " +
                                    std::to_string(int(way)) + ", column " + std::to_string(x) +
                                    ", " + std::to_string(len) + " letters";
          const std::vector<Cell> want = after_word(before[0], x, len, core.pen, c.insert, c.right);
          for (uint16_t y = 0; y < 3; ++y) {
            const std::vector<Cell>& got = core.scr->at(y).cells;
            const std::vector<Cell>& expected = y == 0 ? want : before[y];
            for (uint16_t i = 0; i < kCols; ++i)
              ASSERT_EQ(std::memcmp(&got[i], &expected[i], sizeof(Cell)), 0)
                  << where << ": row " << y << " col " << i << " holds " << got[i].cp << " "
                  << got[i].fg << " " << got[i].bg << " " << got[i].attrs << " " << int(got[i].wide)
                  << ", not " << expected[i].cp;
          }
          EXPECT_EQ(core.scr->x, std::min<uint16_t>(x + len, c.right)) << where;
          EXPECT_EQ(core.scr->pending_wrap, x + len > c.right) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
