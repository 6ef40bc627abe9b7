// Scrollback, reflow on resize, references that follow text, selection text and search.

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "helpers.hpp"
#include "vt/engine/scrollback.hpp"
#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

// Each line ends with CR LF, so the cursor finishes on an empty row below the last one. That row
// counts: lines(1, 5) fills six rows, and a screen of three sends three of them to the scrollback.
std::string lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

// Whole buffer (scrollback then screen) as text, one line per row.
std::vector<std::string> everything(Terminal& t) {
  std::vector<std::string> out;
  Scrollbar sb;
  EXPECT_EQ(t.get_scrollbar(sb), Status::ok);
  t.scroll_viewport(ScrollViewport{ScrollTag::top, 0});
  for (uint64_t top = 0; top < sb.total; top += t.rows()) {
    // The second condition cuts the last page short when the total is not a multiple of the screen
    // height: with 5 rows in all and a height of 3, the pages cover rows 0 to 2 and then 3 to 4.
    for (uint16_t y = 0; y < t.rows() && top + y < sb.total; ++y) {
      // The selection runs from the first to the last cell of a single row, both ends included.
      // Rows are addressed from the top of the scrollback, so the index is top + y.
      GridRef a, b;
      EXPECT_EQ(t.grid_ref(Point{PointTag::screen, {0, uint32_t(top + y)}}, a), Status::ok);
      EXPECT_EQ(t.grid_ref(Point{PointTag::screen, {uint16_t(t.cols() - 1), uint32_t(top + y)}}, b),
                Status::ok);
      Selection sel{a, b, false};
      std::string text;
      SelectionFormatOptions o;
      o.selection = &sel;
      // Keeps soft-wrapped rows apart, as the reflow tables list each row by itself.
      o.unwrap = false;
      EXPECT_EQ(t.format_selection(o, text), Status::ok);
      out.push_back(text);
    }
  }
  // Leaves the viewport at the bottom, wherever it was before the call.
  t.scroll_viewport(ScrollViewport{ScrollTag::bottom, 0});
  return out;
}

// Five lines and the empty cursor row make six rows on a screen of three, so L1 to L3 leave. The
// count must then stay at 3 while a two-row region scrolls and while fifteen lines pass over the
// alternate screen.
TEST(Scrollback, KeepsOnlyLinesLeavingTheFullScreen) {
  auto t = make_terminal(10, 3);
  t->write(lines(1, 5));
  EXPECT_EQ(t->scrollback_lines(), 3u);
  t->write("\x1b[1;2r\x1b[2;1H\n\n\n");  // a partial region never feeds the scrollback
  EXPECT_EQ(t->scrollback_lines(), 3u);
  t->write("\x1b[r\x1b[?1049h" + lines(6, 20));  // nor does the alternate screen
  EXPECT_EQ(t->scrollback_lines(), 3u);
  t->write("\x1b[?1049l\x1b[3J");
  EXPECT_EQ(t->scrollback_lines(), 0u) << "ED 3 clears it";
}

// Twenty lines on two rows push 19 out, and the limit keeps the newest five, L15 to L19. Lowering
// the limit to 2 has to drop rows right away, without waiting for the next push, which leaves L18
// and L19 above the screen's L20 and empty row. A limit above the maximum is refused, and zero
// keeps nothing.
TEST(Scrollback, LineLimitPrunesAtOnce) {
  auto t = make_terminal(10, 2);
  ASSERT_EQ(t->set_scrollback_max_lines(5), Status::ok);
  t->write(lines(1, 20));
  EXPECT_EQ(t->scrollback_lines(), 5u);
  ASSERT_EQ(t->set_scrollback_max_lines(2), Status::ok);
  EXPECT_EQ(t->scrollback_lines(), 2u);
  EXPECT_EQ(everything(*t), (std::vector<std::string>{"L18", "L19", "L20", ""}));
  EXPECT_EQ(t->set_scrollback_max_lines(kMaxScrollbackLines + 1), Status::invalid_value);
  ASSERT_EQ(t->set_scrollback_max_lines(0), Status::ok);
  t->write(lines(21, 25));
  EXPECT_EQ(t->scrollback_lines(), 0u);
}

TEST(Scrollback, ResizingBackAndForthDoesNotGrowIt) {
  auto t = make_terminal(40, 10);
  for (int i = 0; i < 200; ++i) t->write("some text on line " + std::to_string(i) + "\r\n");
  // One cycle runs before the size is measured, so that whatever the first resize changes in
  // storage is already part of the baseline. Each later cycle pulls ten rows back and pushes them
  // out again, and must end at exactly the same number of bytes.
  ASSERT_EQ(t->resize(40, 20, 8, 16), Status::ok);
  ASSERT_EQ(t->resize(40, 10, 8, 16), Status::ok);
  size_t settled = t->scrollback_bytes();
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(t->resize(40, 20, 8, 16), Status::ok);
    ASSERT_EQ(t->resize(40, 10, 8, 16), Status::ok);
  }
  EXPECT_EQ(t->scrollback_bytes(), settled);
  // Row 8 and not 9, because the last line break left the cursor on an empty bottom row.
  EXPECT_EQ(t->row_text(8), "some text on line 199");
}

// A row pushed into a scrollback of its own comes back cell for cell up to its used length,
// blank after it, with its marks and its soft-wrap flag.
void expect_round_trip(const Row& row, uint16_t cols, const std::string& label) {
  // A fresh scrollback holds this row alone, so index 0 must be it. ASSERT leaves just this
  // function, so callers have to test HasFatalFailure themselves to stop.
  Scrollback sb;
  sb.push(row);
  Row back;
  sb.get(0, back, cols);
  ASSERT_EQ(back.cells.size(), row.cells.size()) << label;
  // Past this length the stored line may have dropped the cells, so there they need only come back
  // as plain blanks; below it every byte of the cell must match.
  const uint16_t used = row.used_len();
  for (uint16_t x = 0; x < cols; ++x) {
    if (x < used) {
      ASSERT_EQ(std::memcmp(&back.cells[x], &row.cells[x], sizeof(Cell)), 0)
          << label << " col " << x;
    } else {
      ASSERT_TRUE(back.cells[x].is_plain_blank()) << label << " col " << x;
    }
    const Extra* a = row.extra_at(x);
    const Extra* b = back.extra_at(x);
    // Both rows must have marks at this column or neither may; comparing the code points alone
    // would miss marks that were lost or gained.
    ASSERT_EQ(a != nullptr, b != nullptr) << label << " col " << x;
    if (a) {
      EXPECT_EQ(a->cps, b->cps) << label << " col " << x;
    }
  }
  EXPECT_EQ(back.wrapped, row.wrapped) << label;
}

// Every row a screen can hold comes back from the scrollback cell for cell: code points of every
// UTF-8 length, wide characters and their tails, spacer heads, blanks inside the text, marks,
// styles, erased cells with a background, and the soft-wrap flag.
TEST(Scrollback, LinesComeBackCellForCell) {
  // Escape sequences are pieces like the text, so a colour stays on over the following pieces
  // until the reset is drawn, and marks or joiners can land after anything, even at the start of a
  // row.
  static const char* pieces[] = {"a",
                                 "  ",
                                 "\xc3\xa9",
                                 "\xd0\x96",
                                 "\xe4\xb8\xad",
                                 "\xea\xb0\x80",
                                 "\xf0\x9f\x98\x80",
                                 "\xf0\xa0\x80\x80",
                                 "\xf0\x9d\x90\x80",
                                 "\xcc\x81",
                                 "\xe2\x80\x8d",
                                 "\xef\xbc\xa1",
                                 "\x1b[31m",
                                 "\x1b[1;48;5;200m",
                                 "\x1b[0m",
                                 "\x1b[44m\x1b[3X\x1b[0m",
                                 "\x1b[5C",
                                 "\r\n"};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // The generator's sequence is fixed by the C++ standard, so the seed named in a failure
    // reproduces the same bytes. Widths come from the seed too, from 9 to 25 columns: seed 16
    // gives 25 and seed 17 gives 9.
    std::mt19937 rng(seed);
    const uint16_t cols = static_cast<uint16_t>(9 + seed % 17);
    auto t = make_terminal(cols, 6);
    std::string bytes;
    for (int i = 0; i < 120; ++i) bytes += pieces[rng() % std::size(pieces)];
    t->write(bytes);
    const TerminalCore& core = *t->impl().core;
    // Checks the rows on the screen at the end, each pushed through a scrollback of its own; lines
    // that scrolled off earlier are not looked at.
    for (uint16_t y = 0; y < core.rows; ++y) {
      expect_round_trip(core.row(y), cols,
                        "seed " + std::to_string(seed) + " row " + std::to_string(y));
      if (HasFatalFailure()) return;
    }
  }
}

// Lines that begin with wide characters only, of every length around the steps a line is
// stored in, and what may end such a run: a narrow character, a mark on a wide one, an emoji,
// a wide character cut in half, a blank between, the row's edge.
TEST(Scrollback, LinesOfWideCharactersComeBackCellForCell) {
  const std::string wide[] = {"\xe4\xb8\xad", "\xe6\x96\x87", "\xea\xb0\x80", "\xef\xbc\xa1",
                              "\xf0\xa0\x80\x80"};
  // The tail with two cursor-left sequences steps back over the last wide character and writes an
  // x into it, which destroys one half and so cuts the character.
  const std::string tails[] = {"",
                               "a",
                               "\xcc\x81",
                               "\xf0\x9f\x98\x80",
                               "\x1b[D\x1b[Dx",
                               " \xe4\xb8\xad",
                               "\x1b[31m\xe6\x96\x87\x1b[0m"};
  // Twelve wide characters fill 24 columns exactly, so the next character wraps and the row ends
  // at the edge. With 25 columns one cell is left over, which a narrow tail can take and a wide
  // one cannot.
  for (uint16_t cols : {uint16_t(24), uint16_t(25)}) {
    for (int k = 0; k <= 12; ++k) {
      for (const std::string& tail : tails) {
        std::string bytes;
        for (int i = 0; i < k; ++i) bytes += wide[i % std::size(wide)];
        bytes += tail;
        auto t = make_terminal(cols, 3);
        t->write(bytes);
        expect_round_trip(
            t->impl().core->row(0), cols,
            std::to_string(cols) + " columns, " + std::to_string(k) + " wide, then '" + tail + "'");
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Goes through the render state, as a display would, rather than reading the stored row. The
// screen has a single row, so the line break sends the text to the scrollback and scrolling the
// viewport up by one shows it alone.
TEST(Scrollback, StylesAndWideCharactersSurvive) {
  auto t = make_terminal(6, 1);
  t->write(
      "\x1b[31ma\xe4\xb8\xad"
      "e\xcc\x81\x1b[0m\r\n");
  std::unique_ptr<RenderState> rs;
  std::unique_ptr<RowIterator> it;
  std::unique_ptr<RowCells> cells;
  ASSERT_EQ(RenderState::create(rs), Status::ok);
  ASSERT_EQ(RowIterator::create(it), Status::ok);
  ASSERT_EQ(RowCells::create(cells), Status::ok);
  t->scroll_viewport(ScrollViewport{ScrollTag::delta, -1});
  ASSERT_EQ(rs->update(*t), Status::ok);
  ASSERT_EQ(rs->get_row_iterator(*it), Status::ok);
  uint16_t y;
  ASSERT_TRUE(it->next_dirty(y));
  ASSERT_EQ(it->get_cells(*cells), Status::ok);
  std::string text;
  int coloured = 0;
  // The text is joined from all six cells, so it matches just when the tail of the wide character
  // and the two blanks after the text give zero bytes.
  while (cells->next()) {
    char buf[64];
    size_t n;
    ASSERT_EQ(cells->get_graphemes_utf8(buf, n), Status::ok);
    text.append(buf, n);
    Rgb c;
    // Only cells with a colour of their own answer ok here, so the two blanks written by nothing
    // do not count.
    if (cells->get_fg(c) == Status::ok) ++coloured;
  }
  EXPECT_EQ(text,
            "a\xe4\xb8\xad"
            "e\xcc\x81");
  EXPECT_EQ(coloured, 4) << "a, both halves of the wide character, e";
}

// A screen, the bytes written to it and the buffer expected after one or more resizes. Blank rows
// below the text are part of the expected list, so its length also checks the number of rows in
// scrollback and screen together.
struct ReflowCase {
  const char* name;
  uint16_t cols, rows;
  std::string bytes;
  uint16_t new_cols, new_rows;
  std::vector<std::string> all;  // scrollback + screen after the resizes
  // As cursor_of prints it: row, then column, both from zero and relative to the screen, not to
  // the scrollback.
  std::string cursor;
  std::vector<std::pair<uint16_t, uint16_t>> then = {};  // further resizes, cols and rows
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const ReflowCase& c, std::ostream* os) { *os << c.name; }

class Reflow : public ::testing::TestWithParam<ReflowCase> {};

TEST_P(Reflow, Rewraps) {
  const ReflowCase& c = GetParam();
  auto t = make_terminal(c.cols, c.rows);
  t->write(c.bytes);
  ASSERT_EQ(t->resize(c.new_cols, c.new_rows, 8, 16), Status::ok);
  // The further resizes run in order with no checks between them; the expected rows and cursor
  // describe the state after the last one.
  for (auto [cols, rows] : c.then) ASSERT_EQ(t->resize(cols, rows, 8, 16), Status::ok);
  EXPECT_EQ(everything(*t), c.all);
  EXPECT_EQ(cursor_of(*t), c.cursor);
}

// 20 old lines, a clear, 7 new lines on a 10x10 screen.
std::string cleared_then_new() {
  // On ten rows the 20 old lines and the cursor row push O1 to O11 into the scrollback, and the
  // clear erases O12 to O20 from the screen. The new lines then take rows 0 to 6 and leave the
  // cursor on row 7.
  std::string s;
  for (int i = 1; i <= 20; ++i) s += "O" + std::to_string(i) + "\r\n";
  s += "\x1b[H\x1b[2J";
  for (int i = 1; i <= 7; ++i) s += "N" + std::to_string(i) + "\r\n";
  return s;
}

// The 11 old lines of the scrollback, the 7 new ones and 3 blank rows make 21 rows: 11 of
// scrollback and a full screen of 10. Getting exactly this back after shrinking and growing shows
// that no old line moved onto the screen and no new one stayed behind.
std::vector<std::string> old_then_new_screen() {
  std::vector<std::string> all;
  for (int i = 1; i <= 11; ++i) all.push_back("O" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) all.push_back("N" + std::to_string(i));
  all.insert(all.end(), 3, "");
  return all;
}

// A wide character is not split: in "ab" plus an ideograph at 3 columns, one cell is free after
// "ab", so the ideograph starts the next row. In the last case the cursor sits at offset 5 of an
// 8-column line; at 4 columns that is row 1, column 1. In the shorter cleared cases five rows
// remain, the 2 in the scrollback and a screen of 3, so blank rows below the cursor are given up
// before any text has to move.
INSTANTIATE_TEST_SUITE_P(
    Table, Reflow,
    ::testing::Values(
        ReflowCase{"narrower_wraps", 6, 3, "abcdef\r\nxy", 3, 3, {"abc", "def", "xy"}, "2,2"},
        ReflowCase{"wider_joins", 3, 4, "abcdef\r\nxy", 6, 4, {"abcdef", "xy", "", ""}, "1,2"},
        ReflowCase{"joins_from_scrollback", 3, 2, "abcdefgh\r\nz", 9, 2, {"abcdefgh", "z"}, "1,1"},
        ReflowCase{"wide_char_moves_whole",
                   4,
                   2,
                   "ab\xe4\xb8\xad\r\n",
                   3,
                   3,
                   {"ab", "\xe4\xb8\xad", ""},
                   "2,0"},
        ReflowCase{"taller_pulls_back_history",
                   4,
                   2,
                   "1\r\n2\r\n3\r\n4",
                   4,
                   4,
                   {"1", "2", "3", "4"},
                   "3,1"},
        // The cursor row stays on screen; text below it that no longer fits is dropped.
        ReflowCase{
            "shorter_keeps_the_cursor_row", 4, 4, "1\r\n2\r\n3\x1b[H", 4, 2, {"1", "2"}, "0,0"},
        // After a clear the scrollback's lines stay where they are, whatever the height does.
        ReflowCase{"cleared_screen_shorter_pulls_nothing_back",
                   4,
                   4,
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[H\x1b[2Jac\r\n",
                   4,
                   3,
                   {"1", "2", "ac", "", ""},
                   "1,0"},
        ReflowCase{"cleared_screen_taller_pulls_nothing_back",
                   4,
                   4,
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[H\x1b[2Jac\r\n",
                   4,
                   6,
                   {"1", "2", "ac", "", "", "", "", ""},
                   "1,0"},
        ReflowCase{"cleared_screen_rewrapped_pulls_nothing_back",
                   4,
                   4,
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[H\x1b[2Jac\r\n",
                   3,
                   3,
                   {"1", "2", "ac", "", ""},
                   "1,0"},
        // Shrinking pushes new rows into the scrollback; growing brings back those and no more.
        ReflowCase{"cleared_screen_shrunk_and_grown_pulls_back_only_new_rows",
                   10,
                   10,
                   cleared_then_new(),
                   10,
                   5,
                   old_then_new_screen(),
                   "7,0",
                   {{10, 10}}},
        ReflowCase{"cleared_screen_rewrapped_shrunk_and_grown_pulls_back_only_new_rows",
                   10,
                   10,
                   cleared_then_new(),
                   6,
                   3,
                   old_then_new_screen(),
                   "7,0",
                   {{8, 6}, {10, 10}}},
        // "clear" on some systems: home, then erase to the end of the screen.
        ReflowCase{"erased_from_home_shrunk_and_grown_pulls_back_only_new_rows",
                   4,
                   4,
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[H\x1b[Ja\r\nb\r\nc",
                   4,
                   2,
                   {"1", "2", "a", "b", "c", ""},
                   "2,1",
                   {{4, 4}}},
        ReflowCase{"cursor_follows_its_text",
                   8,
                   2,
                   "abcdefgh\x1b[1;6H",
                   4,
                   3,
                   {"abcd", "efgh", ""},
                   "1,1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The "def" beyond the new width is lost, not moved to the second row. Leaving the alternate
// screen then shows an empty primary one, which got none of the text.
TEST(Reflow, AlternateScreenIsCutNotRewrapped) {
  auto t = make_terminal(6, 2);
  t->write("\x1b[?1049habcdef");
  ASSERT_EQ(t->resize(3, 2, 8, 16), Status::ok);
  EXPECT_EQ(rows_of(*t), (std::vector<std::string>{"abc", ""}));
  t->write("\x1b[?1049l");
  EXPECT_EQ(rows_of(*t), (std::vector<std::string>{"", ""}));
}

// References name a cell, not a position. The first line break scrolls "b" from row 1 to row 0;
// the second pushes it off the screen, after which it has no active coordinate.
TEST(TrackedRefs, FollowScrollingUntilTheyLeave) {
  auto t = make_terminal(10, 3);
  t->write("a\r\nb\r\nc");
  std::unique_ptr<TrackedGridRef> ref;
  ASSERT_EQ(t->grid_ref_track(Point{PointTag::active, {0, 1}}, ref), Status::ok);  // "b"
  Coordinate c;
  t->write("\r\n");
  ASSERT_EQ(ref->point(PointTag::active, c), Status::ok);
  EXPECT_EQ(c, (Coordinate{0, 0}));
  t->write("\r\n");
  EXPECT_EQ(ref->point(PointTag::active, c), Status::no_value) << "scrolled into the scrollback";

  std::unique_ptr<TrackedGridRef> ref2;
  std::unique_ptr<TrackedGridRef> top_of_region;
  // By now the screen holds "c" and two blank rows; the two references sit on the blank ones, so
  // blank cells can be tracked as well.
  ASSERT_EQ(t->grid_ref_track(Point{PointTag::active, {0, 1}}, top_of_region), Status::ok);
  ASSERT_EQ(t->grid_ref_track(Point{PointTag::active, {0, 2}}, ref2), Status::ok);
  // The region covers rows 1 and 2 counted from zero. A line feed at its bottom moves row 2 to row
  // 1 and discards the old row 1, taking the reference on it along.
  t->write("\x1b[2;3r\x1b[3;1H\n");  // region scroll moves it up within the region
  ASSERT_EQ(ref2->point(PointTag::active, c), Status::ok);
  EXPECT_EQ(c.row, 1u);
  EXPECT_EQ(top_of_region->point(PointTag::active, c), Status::no_value)
      << "pushed out of the region";
  t->write("\x1b[r\x1b[2;1H\x1b[K");
  EXPECT_EQ(ref2->point(PointTag::active, c), Status::no_value) << "erased";
  std::unique_ptr<TrackedGridRef> bad;
  // Row 9 does not exist on a screen of three rows, so tracking must be refused.
  EXPECT_NE(t->grid_ref_track(Point{PointTag::active, {0, 9}}, bad), Status::ok);
}

// "f" is at offset 5; at 4 columns that is 5 / 4 = row 1 and 5 % 4 = column 1.
TEST(TrackedRefs, FollowReflow) {
  auto t = make_terminal(8, 3);
  t->write("abcdefgh");
  std::unique_ptr<TrackedGridRef> ref;
  ASSERT_EQ(t->grid_ref_track(Point{PointTag::active, {5, 0}}, ref), Status::ok);  // "f"
  ASSERT_EQ(t->resize(4, 3, 8, 16), Status::ok);
  Coordinate c;
  ASSERT_EQ(ref->point(PointTag::active, c), Status::ok);
  EXPECT_EQ(c, (Coordinate{1, 1}));
}

// Whatever sizes the window goes through after a clear, the old lines stay in the scrollback, in
// order, and never reach the screen again.
TEST(Reflow, NoLineFromBeforeAClearComesBackOnAnySequenceOfResizes) {
  // The lines that had already left the screen when the clear came; O12 to O20 were erased by it
  // and must not appear either.
  std::vector<std::string> old;
  for (int i = 1; i <= 11; ++i) old.push_back("O" + std::to_string(i));
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    auto t = make_terminal(10, 10);
    t->write(cleared_then_new());
    for (int k = 0; k < 25; ++k) {
      // At least 3 columns, the width of "O11", so the old lines never wrap and can be compared
      // whole at the end. The widths run from 3 to 14 and the heights from 2 to 13.
      const auto cols = static_cast<uint16_t>(3 + rng() % 12);
      const auto rows = static_cast<uint16_t>(2 + rng() % 12);
      ASSERT_EQ(t->resize(cols, rows, 8, 16), Status::ok);
      // Checked after each resize, not just at the end, since an old line could come onto the
      // screen and leave it again unnoticed. rfind with position 0 tests for a prefix.
      for (const auto& row : rows_of(*t))
        ASSERT_NE(row.rfind("O", 0), 0u) << "seed " << seed << " step " << k << ": " << row;
    }
    std::vector<std::string> kept;
    for (const auto& line : everything(*t))
      if (line.rfind("O", 0) == 0) kept.push_back(line);
    // Equality of the whole list catches lines lost, doubled or out of order, at whatever size the
    // last step left.
    EXPECT_EQ(kept, old) << "seed " << seed;
  }
}

// The reference is on "h" in column 7, a column that no longer exists at the new width of 4. Once
// lost to the scrollback it stays lost, even though its line returns to the screen.
TEST(TrackedRefs, StayGoneWhenResizeBringsTheirLineBack) {
  auto t = make_terminal(8, 2);
  t->write("abcdefgh");
  std::unique_ptr<TrackedGridRef> ref;
  ASSERT_EQ(t->grid_ref_track(Point{PointTag::active, {7, 0}}, ref), Status::ok);
  t->write("\r\n\r\n");
  Coordinate c;
  EXPECT_EQ(ref->point(PointTag::active, c), Status::no_value);
  // Taller and narrower: the line comes back from the scrollback, rewrapped; the reference must
  // not come back with its old column.
  ASSERT_EQ(t->resize(4, 6, 8, 16), Status::ok);
  EXPECT_EQ(ref->point(PointTag::active, c), Status::no_value);
}

TEST(TrackedRefs, OutliveTheirTerminalSafely) {
  std::unique_ptr<TrackedGridRef> ref;
  {
    // The terminal is destroyed at the end of this block while the reference lives on; asking for
    // its point must then answer no_value without reaching for the terminal.
    auto t = make_terminal(8, 3);
    ASSERT_EQ(t->grid_ref_track(Point{PointTag::active, {1, 1}}, ref), Status::ok);
  }
  Coordinate c;
  EXPECT_EQ(ref->point(PointTag::active, c), Status::no_value);
}

// At 5 columns "hello world" takes three rows, which are joined again with the space at the wrap
// kept. "ab" ends in a real line break, so its written trailing spaces are cut and a newline
// follows. The end at column 2 of row 4 includes that cell, giving "las".
TEST(Selection, TextJoinsSoftWrapsAndTrims) {
  auto t = make_terminal(5, 5);
  t->write("hello world\r\nab   \r\nlast");
  GridRef a, b;
  ASSERT_EQ(t->grid_ref(Point{PointTag::viewport, {0, 0}}, a), Status::ok);
  ASSERT_EQ(t->grid_ref(Point{PointTag::viewport, {2, 4}}, b), Status::ok);
  Selection sel{b, a, false};  // given backwards
  ASSERT_EQ(t->set_selection(&sel), Status::ok);
  std::string text;
  ASSERT_EQ(t->format_selection(SelectionFormatOptions{}, text), Status::ok);
  EXPECT_EQ(text, "hello world\nab\nlas");
}

TEST(Selection, FollowsScrollingAndClearsOnOverwrite) {
  auto t = make_terminal(5, 3);
  t->write("abc\r\ndef");
  GridRef a, b;
  ASSERT_EQ(t->grid_ref(Point{PointTag::viewport, {0, 0}}, a), Status::ok);
  ASSERT_EQ(t->grid_ref(Point{PointTag::viewport, {2, 0}}, b), Status::ok);
  Selection sel{a, b, false};
  ASSERT_EQ(t->set_selection(&sel), Status::ok);
  t->write("\r\n\r\n\r\n");  // "abc" scrolls into the scrollback
  std::string text;
  ASSERT_EQ(t->format_selection(SelectionFormatOptions{}, text), Status::ok);
  EXPECT_EQ(text, "abc");
  // After the scrolling, viewport row 0 is a different, blank line, so a new reference is needed
  // to select a cell on the screen. Writing "z" over that cell then drops the selection
  // altogether.
  ASSERT_EQ(t->grid_ref(Point{PointTag::viewport, {0, 0}}, a), Status::ok);
  sel = Selection{a, a, false};
  ASSERT_EQ(t->set_selection(&sel), Status::ok);
  t->write("\x1b[1;1Hz");
  EXPECT_EQ(t->format_selection(SelectionFormatOptions{}, text), Status::no_value);
}

// ---------------------------------------------------------------------------------------------

struct SearchRun {
  uint64_t total = 0;
  // Empty when no match is selected; otherwise the index, where 0 is the newest match.
  std::optional<uint64_t> selected;
  bool complete = false;
};

// Drives a search until it completes and collects the results. The work is capped at 4 feeds with
// up to 256 ticks each, so a search that never finishes shows up as complete being false instead
// of hanging the test. Calling it again on the same search feeds it the output written since.
SearchRun run(Search& s) {
  SearchRun r;
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(s.feed(), Status::ok);
    SearchStatus st = SearchStatus::running;
    for (int i = 0; i < 256 && st == SearchStatus::running; ++i) EXPECT_EQ(s.tick(st), Status::ok);
    if (st == SearchStatus::complete) break;
  }
  EXPECT_EQ(s.get_total_matches(r.total), Status::ok);
  SearchStatus st;
  EXPECT_EQ(s.get_status(st), Status::ok);
  r.complete = st == SearchStatus::complete;
  uint64_t i;
  // The index is read just when the call succeeds, as i is otherwise not initialised.
  if (s.get_selected_index(i) == Status::ok) r.selected = i;
  return r;
}

TEST(Search, FindsAcrossScrollbackAndWrapsIgnoringCase) {
  auto t = make_terminal(6, 3);
  t->write("Needle one\r\nxx\r\nneedLE\r\nmid NEE");  // the first and last cross a wrap
  t->write("DLE");
  std::unique_ptr<Search> s;
  ASSERT_EQ(Search::create(*t, s), Status::ok);
  ASSERT_EQ(s->set_needle("needle"), Status::ok);
  SearchRun r = run(*s);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.total, 3u);
  EXPECT_FALSE(r.selected);
  uint64_t idx;
  EXPECT_EQ(s->get_selected_index(idx), Status::no_value);

  ASSERT_EQ(s->select_next(), Status::ok);
  r = run(*s);
  EXPECT_EQ(r.selected, 0u) << "the newest match first";
  Selection m;
  ASSERT_EQ(s->get_selected_match(m), Status::ok);
  Coordinate start, end;
  ASSERT_EQ(t->point_from_grid_ref(m.start, PointTag::active, start), Status::ok);
  ASSERT_EQ(t->point_from_grid_ref(m.end, PointTag::active, end), Status::ok);
  // At 6 columns the last line splits into "mid NE" and "EDLE" on rows 1 and 2. The match
  // therefore starts at column 4 of row 1 and ends at column 3 of row 2, with the end cell
  // included.
  EXPECT_EQ(start, (Coordinate{4, 1}));
  EXPECT_EQ(end, (Coordinate{3, 2}));
  ASSERT_EQ(s->select_next(), Status::ok);
  EXPECT_EQ(run(*s).selected, 1u) << "next goes to older text";
  ASSERT_EQ(s->select_prev(), Status::ok);
  EXPECT_EQ(run(*s).selected, 0u);

  // The new match takes index 0 and pushes the older ones up by one, so the selection has to move
  // from 0 to 1 to stay on the same text.
  t->write("\r\nneedle");
  r = run(*s);
  EXPECT_EQ(r.total, 4u) << "new output counted after a feed";
  EXPECT_EQ(r.selected, 1u) << "the selected match stays the same one";
}

TEST(Search, ViewportMatchesTwoCallProtocol) {
  auto t = make_terminal(10, 2);
  t->write("ab\r\nab ab");
  std::unique_ptr<Search> s;
  ASSERT_EQ(Search::create(*t, s), Status::ok);
  ASSERT_EQ(s->set_needle("ab"), Status::ok);
  run(*s);
  size_t len = 0;
  // The first call passes no room and learns the count from len; the second passes a buffer of
  // that size. When there are no matches, an empty buffer is enough and the first call already
  // returns ok.
  EXPECT_EQ(s->get_viewport_matches({}, len), Status::out_of_space);
  EXPECT_EQ(len, 3u);
  std::vector<Selection> buf(len);
  ASSERT_EQ(s->get_viewport_matches(buf, len), Status::ok);
  Coordinate c;
  ASSERT_EQ(t->point_from_grid_ref(buf[2].start, PointTag::viewport, c), Status::ok);
  // The third match is the second "ab" on row 1, starting at column 3, so the matches come from
  // top to bottom and left to right, unlike the newest-first selection index.
  EXPECT_EQ(c, (Coordinate{3, 1}));
  ASSERT_EQ(s->set_needle("zz"), Status::ok);
  run(*s);
  EXPECT_EQ(s->get_viewport_matches({}, len), Status::ok);
  EXPECT_EQ(len, 0u);
}

TEST(Search, LongScrollbackTakesManyTicks) {
  auto t = make_terminal(20, 5);
  // Well above the 5000 lines written, so none are pruned and the final count can be exact.
  ASSERT_EQ(t->set_scrollback_max_lines(20000), Status::ok);
  for (int i = 0; i < 5000; ++i) t->write("row " + std::to_string(i) + " marker\r\n");
  std::unique_ptr<Search> s;
  ASSERT_EQ(Search::create(*t, s), Status::ok);
  ASSERT_EQ(s->set_needle("marker"), Status::ok);
  ASSERT_EQ(s->feed(), Status::ok);
  SearchStatus st;
  ASSERT_EQ(s->tick(st), Status::ok);
  EXPECT_EQ(st, SearchStatus::running) << "one tick scans a bounded number of lines";
  uint64_t total;
  ASSERT_EQ(s->get_total_matches(total), Status::ok);
  // Each line fits in the 20 columns and holds the needle once, so the matches found after one
  // tick cannot outnumber the lines it may scan.
  EXPECT_LE(total, kSearchLinesPerTick);
  // run feeds the search again while it is still in progress; that must neither lose nor double
  // the matches found so far.
  SearchRun r = run(*s);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.total, 5000u);
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
