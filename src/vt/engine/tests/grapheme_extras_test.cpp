// The extra code points of clusters (marks, joiners, selectors) live beside each row. Every path
// that moves, copies, cuts or erases cells must take a cell's extras with it or drop them: a kept
// extra is either shown on a later character or, copied again at each scroll, grows the row
// without end.

#include <ostream>
#include <string>
#include <vector>

#include "helpers.hpp"
#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

const std::string kMarked = "\xe4\xb8\xad\xcc\x81";  // a wide ideograph and U+0301

// Extras held by the rows of both screens and the scrollback; fails the test, naming the first
// row that breaks the bound.
size_t count_extras(const Terminal& t, const std::string& label) {
  const TerminalCore& c = *t.impl().core;
  size_t n = 0;
  std::string bad;
  auto check = [&](const Row& r, const char* where, size_t y) {
    if (bad.empty() && !r.extras_bounded())
      bad = std::string(where) + " row " + std::to_string(y) + " holds " +
            std::to_string(r.extras.size()) + " extras";
    n += r.extras.size();
  };
  for (const Screen* s : {&c.primary, &c.alternate})
    for (uint16_t y = 0; y < s->ring.size(); ++y) check(s->at(y), "screen", y);
  Row r;
  for (size_t i = 0; i < c.history.size(); ++i) {
    c.history.get(i, r, c.cols);
    check(r, "scrollback", i);
  }
  EXPECT_EQ(bad, "") << label;
  return n;
}

// 24 rows each holding a wide character with a mark at columns 40-41, then margins 1-40 that cut
// every one of them in half, then line feeds at the bottom: 349 bytes.
TEST(GraphemeExtras, LineFeedsInsideMarginsKeepTheRowsBounded) {
  std::string bytes;
  for (int y = 1; y <= 24; ++y) bytes += "\x1b[" + std::to_string(y) + ";40H" + kMarked;
  bytes += "\x1b[?69h\x1b[1;40s\x1b[24;1H";
  const size_t feeds = 349 - bytes.size();
  auto t = make_terminal(80, 24);
  t->write(bytes.data(), bytes.size());
  ASSERT_EQ(count_extras(*t, "before the feeds"), 24u);
  for (size_t i = 1; i <= feeds; ++i) {
    t->write("\n", 1);
    // The cut halves are gone; no row may keep (or gain) marks for them.
    ASSERT_LE(count_extras(*t, "feed " + std::to_string(i)), 24u) << "feed " << i;
    ASSERT_FALSE(HasFailure()) << "feed " << i;
  }
}

// Each sequence moves or cuts a cluster at a margin or an edge; then a character with its own
// mark lands where the cluster was. It must show its own mark alone.
struct Case {
  const char* name;
  uint16_t rows;  // of 10 columns
  std::string setup;
  uint16_t resize_cols;  // 0: no resize after the setup
  uint16_t row, col;     // 1-based, where the new character goes
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Margins 1-9 cut the wide characters at columns 9-10.
const std::string kCutRow = "\x1b[1;9H" + kMarked + "\x1b[?69h\x1b[1;9s";
const std::string kCutBoth = "\x1b[1;9H" + kMarked + "\x1b[2;9H" + kMarked + "\x1b[?69h\x1b[1;9s";
const std::string kNewMark = "x\xcc\x88";  // x with U+0308

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"line_feed_at_bottom", 2, kCutBoth + "\x1b[2;1H\n", 0, 1, 9},
      {"reverse_index_at_top", 2, kCutBoth + "\x1b[1;1H\x1bM", 0, 2, 9},
      {"insert_line", 2, kCutBoth + "\x1b[1;1H\x1b[L", 0, 2, 9},
      {"delete_line", 2, kCutBoth + "\x1b[1;1H\x1b[M", 0, 1, 9},
      {"scroll_up", 2, kCutBoth + "\x1b[S", 0, 1, 9},
      {"scroll_down", 2, kCutBoth + "\x1b[T", 0, 2, 9},
      {"scroll_up_whole_region", 2, kCutBoth + "\x1b[5S", 0, 2, 9},
      // A wide character pushed across the right margin or edge loses its tail, and so all of it.
      {"insert_chars_push_to_edge", 1, "\x1b[1;9H" + kMarked + "\x1b[1;1H\x1b[@", 0, 1, 10},
      {"insert_chars_inside_margins", 1,
       "\x1b[1;8H" + kMarked + "\x1b[?69h\x1b[1;9s\x1b[1;1H\x1b[@", 0, 1, 9},
      // The wide character astride the right margin cannot move and is erased.
      {"delete_chars_astride_margin", 1, kCutRow + "\x1b[1;1H\x1b[P", 0, 1, 8},
      {"erase_chars", 1, "\x1b[1;9H" + kMarked + "\x1b[1;9H\x1b[2X", 0, 1, 9},
      // The alternate screen is cut, not reflowed: the cut character goes.
      {"resize_cuts_alternate_screen", 1, "\x1b[?1049h\x1b[1;9H" + kMarked, 9, 1, 9},
  };
  return c;
}

class ErasedClusters : public ::testing::TestWithParam<Case> {};

TEST_P(ErasedClusters, LeaveNoMarksBehind) {
  const Case& c = GetParam();
  auto t = make_terminal(10, c.rows);
  t->write(c.setup.data(), c.setup.size());
  count_extras(*t, "after the setup");
  if (c.resize_cols) {
    ASSERT_EQ(t->resize(c.resize_cols, c.rows, 8, 16), Status::ok);
  }
  count_extras(*t, "after the resize");
  const std::string then =
      "\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.col) + "H" + kNewMark;
  t->write(then.data(), then.size());
  count_extras(*t, "at the end");
  std::vector<std::string> want(c.rows);
  want[c.row - 1] = std::string(c.col - 1u, ' ') + kNewMark;
  EXPECT_EQ(rows_of(*t), want);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ErasedClusters, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// However the marks arrive (in one write or one at a time, kept through the scrollback and a
// reflow), a cell keeps a bounded cluster.
TEST(GraphemeExtras, ClusterKeepsAtMostItsCap) {
  std::string marks;
  for (int i = 0; i < 40; ++i) marks += "\xcc\x81";
  auto t = make_terminal(6, 2);
  std::string bytes = "e" + marks + "f";
  t->write(bytes.data(), bytes.size());
  for (char ch : marks) t->write(&ch, 1);
  t->write("\r\n\r\n", 4);
  ASSERT_EQ(t->scrollback_lines(), 1u);
  ASSERT_EQ(count_extras(*t, "in the scrollback"), 2u);
  ASSERT_EQ(t->resize(1, 4, 8, 16), Status::ok);
  ASSERT_EQ(count_extras(*t, "after the reflow"), 2u);
  const TerminalCore& c = *t->impl().core;
  std::string capped;
  for (size_t i = 0; i < kMaxExtraCps; ++i) capped += "\xcc\x81";
  EXPECT_EQ(t->screen_text(), "e" + capped + "\nf" + capped + "\n\n\n") << c.history.size();
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
