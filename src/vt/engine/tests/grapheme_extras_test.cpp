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

const std::string kWideMarked = "\xe4\xb8\xad\xcc\x81";  // a wide ideograph and U+0301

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
  for (int y = 1; y <= 24; ++y) bytes += "\x1b[" + std::to_string(y) + ";40H" + kWideMarked;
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
// mark lands where the cluster was. The mark it shows must be its own alone.
struct Case {
  const char* name;
  uint16_t cols, rows;
  std::string setup;
  uint16_t resize_cols;  // 0: no resize after the setup
  std::string then;      // printed after
  std::vector<std::string> screen;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Margins 1-9 of 10 columns cut a wide character at columns 9-10.
const std::string kCutRow = "\x1b[1;9H" + kWideMarked + "\x1b[?69h\x1b[1;9s";
const std::string kCutBoth = "\x1b[1;9H" + kWideMarked + "\x1b[2;9H" + kWideMarked +
                             "\x1b[?69h\x1b[1;9s";
const std::string kNewMark = "x\xcc\x88";  // x with U+0308

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"line_feed_at_bottom", 10, 2, kCutBoth + "\x1b[2;1H\n", 0, "\x1b[1;9H" + kNewMark,
       {"        " + kNewMark, ""}},
      {"reverse_index_at_top", 10, 2, kCutBoth + "\x1b[1;1H\x1bM", 0, "\x1b[2;9H" + kNewMark,
       {"", "        " + kNewMark}},
      {"insert_line", 10, 2, kCutBoth + "\x1b[1;1H\x1b[L", 0, "\x1b[2;9H" + kNewMark,
       {"", "        " + kNewMark}},
      {"delete_line", 10, 2, kCutBoth + "\x1b[1;1H\x1b[M", 0, "\x1b[1;9H" + kNewMark,
       {"        " + kNewMark, ""}},
      {"scroll_up", 10, 2, kCutBoth + "\x1b[S", 0, "\x1b[1;9H" + kNewMark,
       {"        " + kNewMark, ""}},
      {"scroll_down", 10, 2, kCutBoth + "\x1b[T", 0, "\x1b[2;9H" + kNewMark,
       {"", "        " + kNewMark}},
      {"scroll_up_whole_region", 10, 2, kCutBoth + "\x1b[5S", 0, "\x1b[2;9H" + kNewMark,
       {"", "        " + kNewMark}},
      // A wide character pushed across the right margin or edge loses its tail, and so all of it.
      {"insert_chars_push_to_edge", 10, 1, "\x1b[1;9H" + kWideMarked + "\x1b[1;1H\x1b[@", 0,
       "\x1b[1;10H" + kNewMark, {"         " + kNewMark}},
      {"insert_chars_inside_margins", 10, 1,
       "\x1b[1;8H" + kWideMarked + "\x1b[?69h\x1b[1;9s\x1b[1;1H\x1b[@", 0, "\x1b[1;9H" + kNewMark,
       {"        " + kNewMark}},
      // The wide character astride the right margin cannot move and is erased.
      {"delete_chars_astride_margin", 10, 1, kCutRow + "\x1b[1;1H\x1b[P", 0,
       "\x1b[1;8H" + kNewMark, {"       " + kNewMark}},
      {"erase_chars", 10, 1, "\x1b[1;9H" + kWideMarked + "\x1b[1;9H\x1b[2X", 0,
       "\x1b[1;9H" + kNewMark, {"        " + kNewMark}},
      // The alternate screen is cut, not reflowed: the cut character goes.
      {"resize_cuts_alternate_screen", 10, 1, "\x1b[?1049h\x1b[1;9H" + kWideMarked, 9,
       "\x1b[1;9H" + kNewMark, {"        " + kNewMark}},
      {"reflow_to_one_column", 4, 2, kWideMarked + "ab", 1, "", {"a", "b"}},
  };
  return c;
}

class ErasedClusters : public ::testing::TestWithParam<Case> {};

TEST_P(ErasedClusters, LeaveNoMarksBehind) {
  const Case& c = GetParam();
  auto t = make_terminal(c.cols, c.rows);
  t->write(c.setup.data(), c.setup.size());
  count_extras(*t, "after the setup");
  if (c.resize_cols) {
    ASSERT_EQ(t->resize(c.resize_cols, c.rows, 8, 16), Status::ok);
  }
  count_extras(*t, "after the resize");
  t->write(c.then.data(), c.then.size());
  count_extras(*t, "at the end");
  EXPECT_EQ(rows_of(*t), c.screen);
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
