// The render snapshot: which rows it reports dirty, and what it says about cells and colours.

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helpers.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

// Drives the snapshot the way a view does: update from the terminal, get the row iterator, step to
// a dirty row, then step through its cells. One set of these objects serves a whole test, so what
// one step leaves uncleaned can show up in the next.
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    term = make_terminal(10, 4);
    ASSERT_EQ(RenderState::create(rs), Status::ok);
    ASSERT_EQ(RowIterator::create(it), Status::ok);
    ASSERT_EQ(RowCells::create(cells), Status::ok);
  }

  // Updates, returns the dirty rows and cleans.
  std::set<uint16_t> dirty() {
    // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
    EXPECT_EQ(rs->update(*term), Status::ok);
    EXPECT_EQ(rs->get_row_iterator(*it), Status::ok);
    std::set<uint16_t> rows;
    uint16_t y;
    while (it->next_dirty(y)) rows.insert(y);
    // Cleaning after the rows are read makes the next call report only what changed since this
    // one. Without it the tests that expect an empty set would see the old rows again.
    EXPECT_EQ(rs->clean(), Status::ok);
    return rows;
  }

  // Positions the row cells on cell (x, y) of a fresh snapshot.
  void at(uint16_t x, uint16_t y) {
    ASSERT_EQ(rs->update(*term), Status::ok);
    ASSERT_EQ(rs->get_row_iterator(*it), Status::ok);
    // Every row is dirty after an epoch change; otherwise walk to y among the dirty ones.
    uint16_t row;
    bool found = false;
    while (it->next_dirty(row))
      if (row == y) {
        found = true;
        break;
      }
    ASSERT_TRUE(found) << "row " << y << " not dirty";
    // The cells come from the row the iterator stopped on, so the loop above must break at y and
    // not step further.
    ASSERT_EQ(it->get_cells(*cells), Status::ok);
    // The cells start before column 0, so reaching x takes x + 1 steps. A caller's next() then
    // gives column x + 1.
    for (uint16_t i = 0; i <= x; ++i) ASSERT_TRUE(cells->next());
  }

  // Members are destroyed in reverse order, so the cells go first and the terminal last.
  std::unique_ptr<Terminal> term;
  std::unique_ptr<RenderState> rs;
  std::unique_ptr<RowIterator> it;
  std::unique_ptr<RowCells> cells;
};

// Matches the 4 rows made in SetUp; a test that changes the height can't compare with it.
const std::set<uint16_t> kAll = {0, 1, 2, 3};

TEST_F(Render, DirtyRowsFollowChanges) {
  EXPECT_EQ(dirty(), kAll) << "first update";
  EXPECT_EQ(dirty(), std::set<uint16_t>{}) << "nothing changed";
  term->write("1\r\n2\r\n3\r\n4");
  EXPECT_EQ(dirty(), kAll);
  // Positions in escape sequences count from 1, so 3;1 is row 2 here. The cursor also leaves row
  // 3, which is not expected to be dirty: a cursor move alone doesn't count.
  term->write("\x1b[3;1Hx");
  EXPECT_EQ(dirty(), std::set<uint16_t>{2});
  // The x is the same and the erase covers cells that are blank already. The row was written to,
  // yet its content is equal, and content is what decides.
  term->write("\x1b[3;1Hx\x1b[K");
  EXPECT_EQ(dirty(), std::set<uint16_t>{}) << "a row written again as it was";
  term->write("\x1b[3;1H\x1b[31mx\x1b[0m");
  EXPECT_EQ(dirty(), std::set<uint16_t>{2}) << "the same letter in another colour";
  term->write("\x1b[3;2He\xcc\x81");
  EXPECT_EQ(dirty(), std::set<uint16_t>{2});
  // The base letter stays e and only the mark goes from U+0301 to U+0302, so comparing base code
  // points alone would miss this.
  term->write("\x1b[3;2He\xcc\x82");
  EXPECT_EQ(dirty(), std::set<uint16_t>{2}) << "another mark on the same letter";
  // From row 2 the first line feed reaches row 3 and the second scrolls. The rows go from 1, 2, x
  // with the accented e, 4 to 2, x with the accented e, 4, blank, so no row keeps its content.
  term->write("\r\n\n");  // scrolls the screen by one: every row shows something else
  EXPECT_EQ(dirty(), kAll);
  // The region is rows 1 and 2, and a line feed on its bottom row moves the 4 up to row 1 and
  // blanks row 2. Rows 0 and 3 stay as they were.
  term->write("\x1b[2;3r\x1b[3;1H\n");  // region scroll touches only its rows
  EXPECT_EQ(dirty(), (std::set<uint16_t>{1, 2}));
}

// No text is ever written here, so the rows are blank throughout and only the state around them
// changes. The steps share one terminal and their order matters: the switch back needs the switch,
// and the override reset needs the palette entry that the program changed before it. The resize
// widens the screen but keeps 4 rows, so kAll still fits.
TEST_F(Render, EverythingDirtyOnGlobalChanges) {
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  Palette pal{};
  Rgb fg{1, 2, 3};
  std::vector<Step> steps = {
      {"resize", [&] { ASSERT_EQ(term->resize(12, 4, 8, 16), Status::ok); }},
      {"screen switch", [&] { term->write("\x1b[?1049h"); }},
      {"screen switch back", [&] { term->write("\x1b[?1049l"); }},
      {"palette", [&] { ASSERT_EQ(term->set_color_palette(&pal), Status::ok); }},
      {"default colour", [&] { ASSERT_EQ(term->set_color_foreground(&fg), Status::ok); }},
      {"program palette change", [&] { term->write("\x1b]4;3;#ffffff\x07"); }},
      {"reverse video", [&] { term->write("\x1b[?5h"); }},
      {"override reset", [&] { term->reset_color_overrides(); }},
  };
  // Uses up the first update, which reports every row anyway and would hide the effect of the
  // first step.
  dirty();
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(dirty(), kAll) << s.name;
  }
}

TEST_F(Render, ViewportScrollAndSelection) {
  // Ten lines on 4 rows leave line7, line8, line9 and a blank row in view, with seven lines above.
  // Two lines up, the view shows line5 to line8.
  for (int i = 0; i < 10; ++i) term->write("line" + std::to_string(i) + "\r\n");
  dirty();
  term->scroll_viewport(ScrollViewport{ScrollTag::delta, -2});
  EXPECT_EQ(dirty(), kAll);
  term->scroll_viewport(ScrollViewport{ScrollTag::bottom, 0});
  EXPECT_EQ(dirty(), kAll);
  GridRef a, b;
  // Taken once the view is back at the bottom, so rows 1 and 2 are line8 and line9.
  ASSERT_EQ(term->grid_ref(Point{PointTag::viewport, {1, 1}}, a), Status::ok);
  ASSERT_EQ(term->grid_ref(Point{PointTag::viewport, {2, 2}}, b), Status::ok);
  Selection sel{a, b, false};
  ASSERT_EQ(term->set_selection(&sel), Status::ok);
  EXPECT_EQ(dirty(), (std::set<uint16_t>{1, 2})) << "only the selected rows";
  // Clearing must report the same rows, or a view would leave the old highlight on them.
  ASSERT_EQ(term->set_selection(nullptr), Status::ok);
  EXPECT_EQ(dirty(), (std::set<uint16_t>{1, 2}));
}

TEST_F(Render, CellContents) {
  // The literal is split before the e because a hex escape takes every hex digit that follows, and
  // e is one. The text fills columns 0 to 3: A, the two halves of the wide character, then e with
  // its accent.
  term->write(
      "\x1b[1;3;4:3;31;48;2;1;2;3mA\x1b[0m\xe4\xb8\xad"
      "e\xcc\x81");
  // Starts as true so that the false expected below can only come from the call.
  bool selected = true;
  at(0, 0);
  RawCell raw;
  ASSERT_EQ(cells->get_raw(raw), Status::ok);
  EXPECT_EQ(raw.codepoint, uint32_t('A'));
  CellStyle st;
  ASSERT_EQ(cells->get_style(st), Status::ok);
  EXPECT_TRUE(st.bold);
  EXPECT_TRUE(st.italic);
  EXPECT_EQ(st.underline, Underline::curly);
  Rgb c;
  ASSERT_EQ(cells->get_fg(c), Status::ok);
  EXPECT_EQ(c, (Rgb{205, 0, 0})) << "palette 1, resolved";
  ASSERT_EQ(cells->get_bg(c), Status::ok);
  EXPECT_EQ(c, (Rgb{1, 2, 3}));
  ASSERT_EQ(cells->get_selected(selected), Status::ok);
  EXPECT_FALSE(selected);
  // The combined read must agree with the separate getters above for the same cell.
  CellRead all;
  ASSERT_EQ(cells->get_cell(all), Status::ok);
  EXPECT_EQ(all.raw.codepoint, raw.codepoint);
  EXPECT_TRUE(all.style.bold && all.style.italic);
  EXPECT_EQ(all.style.underline, Underline::curly);
  EXPECT_TRUE(all.has_fg && all.has_bg);
  EXPECT_EQ(all.fg, (Rgb{205, 0, 0}));
  EXPECT_EQ(all.bg, (Rgb{1, 2, 3}));

  ASSERT_TRUE(cells->next());
  ASSERT_EQ(cells->get_raw(raw), Status::ok);
  EXPECT_EQ(raw.wide, CellWide::wide);
  EXPECT_EQ(cells->get_fg(c), Status::no_value) << "default colour fails";
  ASSERT_TRUE(cells->next());
  ASSERT_EQ(cells->get_raw(raw), Status::ok);
  EXPECT_EQ(raw.wide, CellWide::spacer_tail);
  ASSERT_TRUE(cells->next());
  char buf[kGraphemeBufferBytes];
  size_t len = 0;
  ASSERT_EQ(cells->get_graphemes_utf8(buf, len), Status::ok);
  EXPECT_EQ(std::string(buf, len), "e\xcc\x81");
}

TEST_F(Render, LongGraphemeDoesNotFit) {
  // A base with sixteen combining marks: 1 + 16 * 2 bytes fits in 64, so use three-byte marks.
  std::string g = "a";
  for (int i = 0; i < 16; ++i) g += "\xe2\x83\x90";  // U+20D0, combining
  term->write(g);
  at(0, 0);
  char small[kGraphemeBufferBytes];
  size_t len = 0;
  // 1 + 16 * 3 = 49 bytes, which fits in the buffer. The call gets no length, so the limit comes
  // from the array itself.
  EXPECT_EQ(cells->get_graphemes_utf8(small, len), Status::ok);
  EXPECT_EQ(len, 49u);
  char tiny[8];
  EXPECT_EQ(cells->get_graphemes_utf8(tiny, len), Status::out_of_space);
  EXPECT_EQ(len, 49u);
}

// What a view draws each picture in: the cells the snapshot gives each grapheme. By the widths
// programs count with, a joiner stays with the character before it and the pictures it joins
// keep cells of their own; grapheme mode joins the whole sequence into the cells of its first.
TEST_F(Render, EmojiSequencesGiveEachGraphemeItsCells) {
  const std::string man = "\xf0\x9f\x91\xa8", woman = "\xf0\x9f\x91\xa9", girl = "\xf0\x9f\x91\xa7",
                    zwj = "\xe2\x80\x8d";
  const std::string thumb = "\xf0\x9f\x91\x8d", tone = "\xf0\x9f\x8f\xbd";
  // Two regional indicators of 4 bytes each, so the split at byte 4 below gives one per cell.
  const std::string flag = "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5";
  const std::string family = man + zwj + woman + zwj + girl;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, CellWide>> cells;  // up to the bar after the sequence
  } cases[] = {
      {"family",
       family,
       {{man + zwj, CellWide::wide},
        {"", CellWide::spacer_tail},
        {woman + zwj, CellWide::wide},
        {"", CellWide::spacer_tail},
        {girl, CellWide::wide},
        {"", CellWide::spacer_tail}}},
      {"family in grapheme mode",
       "\x1b[?2027h" + family,
       {{family, CellWide::wide}, {"", CellWide::spacer_tail}}},
      {"skin tone",
       thumb + tone,
       {{thumb, CellWide::wide},
        {"", CellWide::spacer_tail},
        {tone, CellWide::wide},
        {"", CellWide::spacer_tail}}},
      {"skin tone in grapheme mode",
       "\x1b[?2027h" + thumb + tone,
       {{thumb + tone, CellWide::wide}, {"", CellWide::spacer_tail}}},
      {"flag", flag, {{flag.substr(0, 4), CellWide::narrow}, {flag.substr(4), CellWide::narrow}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Grapheme mode is turned off as well, since a case that sets it would otherwise pass it on to
    // the next.
    term->write("\x1b[H\x1b[2J\x1b[?2027l");
    term->write(c.bytes + "|");
    // There is one entry per column, spacers included, and the bar adds one. The plain family
    // takes 6 columns, so the cursor ends on column 7, short of the 10 where a wrap would begin.
    EXPECT_EQ(term->cursor().col, c.cells.size() + 1) << "the cursor moved as far as the cells";
    at(0, 0);
    // Runs one past the list to check the bar too, which shows that the sequence took no further
    // cell.
    for (size_t x = 0; x <= c.cells.size(); ++x) {
      if (x > 0) {
        ASSERT_TRUE(cells->next());
      }
      RawCell raw;
      ASSERT_EQ(cells->get_raw(raw), Status::ok);
      char buf[kGraphemeBufferBytes];
      size_t len = 0;
      ASSERT_EQ(cells->get_graphemes_utf8(buf, len), Status::ok);
      const auto want =
          x < c.cells.size() ? c.cells[x] : std::pair{std::string("|"), CellWide::narrow};
      EXPECT_EQ(std::string(buf, len), want.first) << "cell " << x;
      EXPECT_EQ(raw.wide, want.second) << "cell " << x;
    }
  }
}

TEST_F(Render, CursorAndColours) {
  // Moves to row 1, column 4 counted from 0, hides the cursor and asks for a blinking bar.
  term->write("\x1b[2;5H\x1b[?25l\x1b[5 q");
  ASSERT_EQ(rs->update(*term), Status::ok);
  RenderCursor cur;
  ASSERT_EQ(rs->get_cursor(cur), Status::ok);
  EXPECT_TRUE(cur.has_viewport_position);
  EXPECT_EQ(cur.x, 4);
  EXPECT_EQ(cur.y, 1);
  EXPECT_FALSE(cur.visible);
  EXPECT_TRUE(cur.blinking);
  EXPECT_EQ(cur.style, CursorStyle::bar);
  ASSERT_EQ(term->set_default_cursor_style(CursorStyle::underline), Status::ok);
  // Drops the bar the program chose, so that the new default shows.
  term->reset_cursor_style();
  ASSERT_EQ(rs->update(*term), Status::ok);
  ASSERT_EQ(rs->get_cursor(cur), Status::ok);
  EXPECT_EQ(cur.style, CursorStyle::underline);

  Rgb bg{10, 20, 30};
  ASSERT_EQ(term->set_color_background(&bg), Status::ok);
  term->write("\x1b]11;#808080\x07");
  ASSERT_EQ(rs->update(*term), Status::ok);
  RenderColors col;
  ASSERT_EQ(rs->get_colors(col), Status::ok);
  EXPECT_EQ(col.background, (Rgb{0x80, 0x80, 0x80})) << "the program's override";
  Rgb bg2{40, 50, 60};
  // Configured while the program's colour covers it. It has to be remembered, because OSC 111
  // below removes the override and must uncover this value, not the first one.
  ASSERT_EQ(term->set_color_background(&bg2), Status::ok);
  ASSERT_EQ(rs->update(*term), Status::ok);
  ASSERT_EQ(rs->get_colors(col), Status::ok);
  EXPECT_EQ(col.background, (Rgb{0x80, 0x80, 0x80})) << "configuring keeps the override";
  term->write("\x1b]111\x07");
  ASSERT_EQ(rs->update(*term), Status::ok);
  ASSERT_EQ(rs->get_colors(col), Status::ok);
  EXPECT_EQ(col.background, bg2);

  // From row 1, two line feeds reach the bottom and eight scroll. Going back 6 lines would put the
  // cursor on row 3 + 6 = 9, below the 4 in view.
  for (int i = 0; i < 10; ++i) term->write("\r\n");
  term->scroll_viewport(ScrollViewport{ScrollTag::delta, -6});
  ASSERT_EQ(rs->update(*term), Status::ok);
  ASSERT_EQ(rs->get_cursor(cur), Status::ok);
  EXPECT_FALSE(cur.has_viewport_position) << "cursor scrolled out of view";
}

TEST_F(Render, SynchronizedOutputHoldsTheSnapshot) {
  dirty();
  // The update still returns ok during the hold; it just reports no rows. Ending the mode brings
  // out the text written meanwhile, which is on row 0 only.
  term->write("\x1b[?2026hchanged");
  EXPECT_EQ(dirty(), std::set<uint16_t>{}) << "held while the program updates";
  term->write("\x1b[?2026l");
  EXPECT_EQ(dirty(), std::set<uint16_t>{0});
}

TEST(Faults, InjectedFailuresReachTheCaller) {
  std::unique_ptr<Terminal> t;
  // Armed before any terminal exists, so a fault belongs to a kind of call and not to an object.
  fault::fail(fault::Call::terminal_new, Status::out_of_memory);
  EXPECT_EQ(Terminal::create(10, 4, t), Status::out_of_memory);
  EXPECT_EQ(Terminal::create(10, 4, t), Status::ok) << "a fault fires once";
  // The last argument is how many matching calls pass before the fault fires.
  fault::fail(fault::set_call(uint16_t(Option::bell)), Status::invalid_value, 1);
  EXPECT_EQ(t->set_bell(nullptr), Status::ok) << "skipped once";
  EXPECT_EQ(t->set_bell(nullptr), Status::invalid_value);
  fault::fail(fault::Call::resize, Status::out_of_memory);
  fault::clear();
  EXPECT_EQ(t->resize(20, 5, 8, 16), Status::ok) << "cleared";
  EXPECT_EQ(Terminal::create(0, 4, t), Status::invalid_value);
  EXPECT_EQ(Terminal::create(65535, 65535, t), Status::limit_exceeded);
  // A new 10 by 4 terminal, as the earlier one was resized to 20 by 5 and the check below expects
  // 10 columns.
  ASSERT_EQ(Terminal::create(10, 4, t), Status::ok);
  EXPECT_EQ(t->resize(65535, 65535, 8, 16), Status::limit_exceeded);
  EXPECT_EQ(t->cols(), 10) << "a refused resize changes nothing";
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
