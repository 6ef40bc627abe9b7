/*
 * Checks selection, text anchors and search on small terminals filled by writing raw output. Cell
 * arguments are zero-based, column then row, while frames are indexed by row then column. A search
 * runs in stages: search_set installs a needle, search_update does a bounded share of the
 * scanning, search_step picks a match, and search_spans maps matches onto the visible rows. Tests
 * that scroll call frame() before reading the spans. Engine failures are provoked with fault::fail
 * under a FaultGuard.
 */
#include <gtest/gtest.h>

#include "helpers.hpp"
#include "vt/engine/engine.hpp"

namespace tarnwick::vt {
namespace {

using testing::FaultGuard;
using testing::Fixture;
using testing::row_text;
namespace fault = engine::fault;

// --- selection ---

TEST(Selection, MarksCellsAndGivesText) {
  Fixture f(10, 4);
  EXPECT_FALSE(f.term.selection_text().has_value()) << "nothing selected yet";

  // "abcdefghij" fills row 0 and soft-wraps into "klm" on row 1; row 2 has trailing blanks.
  f.term.write("abcdefghijklm\r\nxy   \r\nlast");
  // The corners are column 2 of row 0 and column 5 of row 2, both inclusive. Row 0 gives
  // "cdefghij", row 1 adds "klm" with no newline between them because of the soft wrap, and the
  // blanks after "xy" are dropped.
  ASSERT_TRUE(f.term.select(2, 0, 5, 2).ok());
  const Frame& fr = f.term.frame();
  EXPECT_FALSE(fr.rows[0][1].selected);
  EXPECT_TRUE(fr.rows[0][2].selected);
  EXPECT_TRUE(fr.rows[1][9].selected) << "linear: whole middle rows";
  EXPECT_TRUE(fr.rows[2][5].selected);
  EXPECT_FALSE(fr.rows[2][6].selected);
  EXPECT_EQ(f.term.selection_text(), "cdefghijklm\nxy") << "wrap joined, blanks trimmed";

  f.term.clear_selection();
  EXPECT_FALSE(f.term.selection_text().has_value());
  EXPECT_FALSE(f.term.frame().rows[0][2].selected) << "clearing repaints the rows";
}

TEST(Selection, FailuresAreNamed) {
  Fixture f(10, 4);
  FaultGuard guard;
  // The last argument lets one grid_ref call through, so the start cell resolves and the lookup of
  // the end cell fails. The status invalid_value shows up as code -2 in the error.
  fault::fail(fault::Call::grid_ref, engine::Status::invalid_value, 1);  // the end cell
  EXPECT_EQ(f.term.select(0, 0, 3, 0).error(), (Error{"grid_ref", -2}));
  fault::fail(fault::set_call(21), engine::Status::invalid_value);
  EXPECT_EQ(f.term.select(0, 0, 3, 0).error(), (Error{"select", -2}));
  EXPECT_FALSE(f.term.select(0, 0, 3, 200).ok()) << "a row outside the viewport";
}

// --- anchors ---

TEST(Anchors, FollowScrollingUntilTheTextLeavesTheScreen) {
  Fixture f(20, 5);
  f.term.write("first\r\nsecond\r\nthird");
  auto a = f.term.anchor(2, 1);  // on "second"
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(f.term.anchor_at(*a), (std::pair<uint16_t, uint16_t>{2, 1}));

  // The cursor is on row 2 of 5, so the first two line feeds reach rows 3 and 4 and the third
  // scrolls by one row. That moves "second", and the anchor with it, from row 1 to row 0.
  f.term.write("\r\n4\r\n5\r\n6");  // two lines scroll off the top
  EXPECT_EQ(f.term.anchor_at(*a), (std::pair<uint16_t, uint16_t>{2, 0}));
  f.term.write("\r\n7");
  EXPECT_FALSE(f.term.anchor_at(*a).has_value()) << "its row went into the scrollback";

  EXPECT_FALSE(f.term.anchor(0, 5).has_value()) << "below the active area";
  EXPECT_FALSE(f.term.anchor(20, 0).has_value()) << "right of it";

  // Row 0 now holds "third". Erasing the display ends the anchor although nothing scrolls, so an
  // anchor is bound to its text and not to a position.
  auto erased = f.term.anchor(0, 0);
  ASSERT_TRUE(erased.has_value());
  f.term.write("\x1b[2J");
  EXPECT_FALSE(f.term.anchor_at(*erased).has_value()) << "erased text";

  FaultGuard guard;
  auto c = f.term.anchor(1, 1);
  ASSERT_TRUE(c.has_value());
  fault::fail(fault::Call::tracked_point, engine::Status::no_value);
  EXPECT_FALSE(f.term.anchor_at(*c).has_value());
  fault::fail(fault::Call::grid_ref_track, engine::Status::out_of_memory);
  EXPECT_FALSE(f.term.anchor(1, 1).has_value());
}

// --- search ---

TEST(Search, WithoutNeedleThereIsNothing) {
  Fixture f;
  EXPECT_TRUE(f.term.search_set("").ok()) << "empty needle, no search: nothing to do";
  EXPECT_FALSE(f.term.searching());
  EXPECT_EQ(f.term.search_update(), SearchState{});
  EXPECT_EQ(f.term.search_step(true), SearchState{});
  EXPECT_TRUE(f.term.search_spans().empty());
}

TEST(Search, CountsStepsAndFollowsNewOutput) {
  Fixture f(20, 5);
  f.term.write("foo\r\nbar FOO\r\nfoo");
  // The total of three includes "FOO", so matching ignores the case of ASCII letters.
  ASSERT_TRUE(f.term.search_set("foo").ok());
  SearchState s = f.term.search_update();
  EXPECT_EQ(s.total, 3u);
  EXPECT_TRUE(s.complete);
  EXPECT_FALSE(s.selected.has_value());

  s = f.term.search_step(true);
  EXPECT_EQ(s.selected, 0u) << "the first step selects the newest match";
  s = f.term.search_step(true);
  EXPECT_EQ(s.selected, 1u) << "forward goes toward older text";
  s = f.term.search_step(false);
  EXPECT_EQ(s.selected, 0u);

  f.term.write("\r\nfoo again");
  EXPECT_EQ(f.term.search_update().total, 4u) << "new output is searched";

  ASSERT_TRUE(f.term.search_set("bar").ok());
  EXPECT_EQ(f.term.search_update().total, 1u) << "a new needle reuses the search";
  f.term.search_clear();
  EXPECT_FALSE(f.term.searching());
  EXPECT_EQ(f.term.search_update(), SearchState{});
}

TEST(Search, FailuresAreNamedAndLeaveNoSearch) {
  Fixture f;
  FaultGuard guard;
  fault::fail(fault::Call::search_new, engine::Status::out_of_memory);
  EXPECT_EQ(f.term.search_set("x").error(), (Error{"search_new", -1}));
  EXPECT_FALSE(f.term.searching());
  fault::fail(fault::Call::search_set, engine::Status::invalid_value);
  EXPECT_EQ(f.term.search_set("x").error(), (Error{"search needle", -2}));
  // Arming the feed fault before search_set does not disturb that call, since the feeding happens
  // in search_update. The fault fires once, so the second update can finish.
  fault::fail(fault::Call::search_feed, engine::Status::invalid_value);
  ASSERT_TRUE(f.term.search_set("y").ok());
  EXPECT_FALSE(f.term.search_update().complete) << "a failed feed stops this round";
  EXPECT_TRUE(f.term.search_update().complete);
}

TEST(Search, BoundedWorkPerUpdate) {
  // More lines than one update scans (4 feeds of 256 ticks of 256 lines): it takes two calls.
  const int lines = 300'000;
  // 4 x 256 x 256 is 262,144 lines, so 300,000 leave a remainder for the second call. Room for
  // 400,000 lines of history keeps the early needles, and one needle per 1000 lines gives the 300
  // matches expected below.
  Fixture f(20, 5, 400'000);
  std::string chunk;
  for (int i = 0; i < lines; ++i) chunk += (i % 1000 == 0) ? "needle\r\n" : "hay\r\n";
  f.term.write(chunk);
  ASSERT_TRUE(f.term.search_set("needle").ok());
  SearchState first = f.term.search_update();
  EXPECT_FALSE(first.complete);
  SearchState s = first;
  int calls = 1;
  while (!s.complete && calls < 10) {
    s = f.term.search_update();
    ++calls;
  }
  EXPECT_TRUE(s.complete);
  EXPECT_EQ(s.total, 300u);
  EXPECT_GE(s.total, first.total);
}

// An expected MatchSpan lists row, first column, last column (inclusive) and whether the match is
// selected. A wrapped match takes one span per row: "abc" ends row 3 at columns 7 to 9 and "defg"
// opens row 4 at columns 0 to 3.
struct SpanCase {
  const char* name;
  std::string screen;  // written to a fresh 10x5 terminal
  int scroll = 0;      // viewport scroll after writing
  const char* needle;
  int steps = 0;  // search_step(true) calls
  std::vector<MatchSpan> spans;
};

TEST(Search, VisibleSpans) {
  // In the last case seven line feeds on five rows scroll the screen three times, which pushes
  // "foo" out of view and leaves no span.
  const SpanCase cases[] = {
      {"one match", "ab foo", 0, "foo", 1, {{0, 3, 5, true}}},
      {"not selected until stepped", "ab foo", 0, "foo", 0, {{0, 3, 5, false}}},
      {"a wrapped match gives two spans",
       "\r\n\r\n\r\n1234567abc"
       "defg",
       0,
       "abcdefg",
       1,
       {{3, 7, 9, true}, {4, 0, 3, true}}},
      {"two matches on a row, the newest selected",
       "foo foo",
       0,
       "foo",
       1,
       {{0, 0, 2, false}, {0, 4, 6, true}}},
      {"no visible matches",
       "foo\r\n" + std::string("\r\n", 2) + "\r\n\r\n\r\n\r\n\r\n",
       0,
       "foo",
       0,
       {}},
  };
  for (const auto& c : cases) {
    Fixture f(10, 5);
    f.term.write(c.screen);
    f.term.scroll(c.scroll);
    (void)f.term.frame();
    ASSERT_TRUE(f.term.search_set(c.needle).ok()) << c.name;
    SearchState s = f.term.search_update();
    for (int i = 0; i < c.steps; ++i) s = f.term.search_step(true);
    EXPECT_TRUE(s.complete) << c.name;
    EXPECT_EQ(f.term.search_spans(), c.spans) << c.name;
  }
}

TEST(Search, MatchesCutByTheViewportEdges) {
  Fixture f(10, 3);
  // A match wrapped over two rows, with the viewport showing only its second row.
  f.term.write(
      "12345678ab"
      "cd\r\nx\r\ny\r\nz");
  ASSERT_TRUE(f.term.search_set("abcd").ok());
  EXPECT_EQ(f.term.search_update().total, 1u);
  (void)f.term.search_step(true);  // select it
  f.term.scroll(-1);               // rows shown: "cd", "x", "y"
  (void)f.term.frame();
  ASSERT_EQ(row_text(f.term.frame(), 0), "cd");
  EXPECT_EQ(f.term.search_spans(), (std::vector<MatchSpan>{{0, 0, 1, false}}))
      << "starts above the viewport: from column 0, never shown as selected";

  // The first row of the match is in view again, so both spans carry the selected flag: "ab" at
  // columns 8 to 9 and "cd" at 0 to 1.
  f.term.scroll(-1);  // rows shown: "12345678ab", "cd", "x"
  (void)f.term.frame();
  EXPECT_EQ(f.term.search_spans(), (std::vector<MatchSpan>{{0, 8, 9, true}, {1, 0, 1, true}}));

  // A match whose end lies below the viewport is cut at the last row.
  Fixture g(10, 3);
  g.term.write(
      "\r\n\r\n123456789a"
      "bc\r\nq\r\nr");
  ASSERT_TRUE(g.term.search_set("9abc").ok());
  EXPECT_EQ(g.term.search_update().total, 1u);
  // Six rows were written and the last three are showing, so -3 reaches the top. "9a" sits at
  // columns 8 and 9, while "bc" is one row below the view and adds no span.
  g.term.scroll(-3);  // rows shown: blank, blank, "123456789a"
  (void)g.term.frame();
  ASSERT_EQ(row_text(g.term.frame(), 2), "123456789a");
  EXPECT_EQ(g.term.search_spans(), (std::vector<MatchSpan>{{2, 8, 9, false}}));
}

}  // namespace
}  // namespace tarnwick::vt
