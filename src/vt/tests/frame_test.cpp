/*
 * Checks the frame a terminal produces from real escape sequences, and the 256-colour expansion
 * behind its colours. A typical test writes bytes to a Fixture's terminal, calls frame() and
 * compares cells, colours or the cursor. Since frame() updates and returns the terminal's own
 * frame, what an earlier call read matters: several tests read once, change a little and read
 * again to catch stale rows. One test makes an engine call fail to see that the old frame
 * survives.
 */
#include <gtest/gtest.h>

#include "helpers.hpp"
#include "theme/scheme.hpp"
#include "vt/engine/engine.hpp"
#include "vt/scheme_colors.hpp"

namespace tarnwick::vt {
namespace {

using testing::FaultGuard;
using testing::Fixture;
using testing::rgb;
using testing::row_text;
namespace fault = engine::fault;

TEST(Frame, FirstFrameIsBlank) {
  Fixture f(80, 24);
  const Frame& fr = f.term.frame();
  ASSERT_EQ(fr.rows.size(), 24u);
  EXPECT_EQ(fr.cols, 80);
  for (const auto& row : fr.rows) {
    ASSERT_EQ(row.size(), 80u);
    for (const Cell& c : row) EXPECT_EQ(c, Cell{});
  }
  EXPECT_FALSE(fr.colors_changed) << "no colours were ever set";
  EXPECT_TRUE(fr.cursor_in_view);
  EXPECT_TRUE(fr.cursor_visible);
  EXPECT_EQ(fr.cursor_x, 0);
  EXPECT_EQ(fr.cursor_y, 0);
}

TEST(Frame, TextCursorAndAccumulatedRows) {
  Fixture f(20, 5);
  // Cursor addresses in the sequence count from 1, row first: 3;4 is row 2, column 3 in the frame.
  f.term.write("hello\r\nworld\x1b[3;4H");
  const Frame* fr = &f.term.frame();
  EXPECT_EQ(row_text(*fr, 0), "hello");
  EXPECT_EQ(row_text(*fr, 1), "world");
  EXPECT_EQ(fr->cursor_x, 3);
  EXPECT_EQ(fr->cursor_y, 2);

  // Only row 0 changes; the other rows keep what was read before.
  f.term.write("\x1b[1;1HH");
  fr = &f.term.frame();
  EXPECT_EQ(row_text(*fr, 0), "Hello");
  EXPECT_EQ(row_text(*fr, 1), "world");

  // Mode 25 hides the cursor without touching any text, so the rows must come through unchanged.
  f.term.write("\x1b[?25l");
  EXPECT_FALSE(f.term.frame().cursor_visible);
  // An unchanged screen reads the same.
  EXPECT_EQ(row_text(f.term.frame(), 1), "world");
}

TEST(Frame, ResizeRebuildsTheGrid) {
  Fixture f(80, 24);
  f.term.write("abc");
  (void)f.term.frame();
  // The frame was read at 80 by 24 just before, so leftover rows or row lengths of that size would
  // show up here.
  ASSERT_TRUE(f.term.resize(100, 10, 8, 16).ok());
  const Frame& fr = f.term.frame();
  EXPECT_EQ(fr.cols, 100);
  ASSERT_EQ(fr.rows.size(), 10u);
  for (const auto& row : fr.rows) EXPECT_EQ(row.size(), 100u);
  EXPECT_EQ(row_text(fr, 0), "abc");
}

TEST(Frame, CellAttributes) {
  const Colors scheme = colors_for(theme::TARNWICK_DARK);
  struct Case {
    // The parameters between the escape bracket and the final "m"; an empty string is a plain
    // reset.
    const char* name;
    const char* sgr;
    Cell expected;  // text "x"
  };
  auto cell = [](auto&& edit) {
    Cell c;
    c.text = "x";
    edit(c);
    return c;
  };
  const Case cases[] = {
      {"plain", "", cell([](Cell&) {})},
      {"bold", "1", cell([](Cell& c) { c.bold = true; })},
      {"faint", "2", cell([](Cell& c) { c.faint = true; })},
      {"italic", "3", cell([](Cell& c) { c.italic = true; })},
      {"underline", "4", cell([](Cell& c) { c.underline = true; })},
      {"curly underline", "4:3", cell([](Cell& c) { c.underline = true; })},
      {"double underline", "21", cell([](Cell& c) { c.underline = true; })},
      {"inverse left for the painter", "7", cell([](Cell& c) { c.inverse = true; })},
      {"invisible", "8", cell([](Cell& c) { c.invisible = true; })},
      {"strikethrough", "9", cell([](Cell& c) { c.strikethrough = true; })},
      {"blink and overline are not carried", "5;53", cell([](Cell&) {})},
      {"palette fg resolved", "31", cell([&](Cell& c) { c.fg = scheme.palette[1]; })},
      {"bright bg resolved", "102", cell([&](Cell& c) { c.bg = scheme.palette[10]; })},
      {"256 colours", "38;5;196", cell([](Cell& c) { c.fg = rgb(255, 0, 0); })},
      {"true colour", "48;2;1;2;3", cell([](Cell& c) { c.bg = rgb(1, 2, 3); })},
      {"colon true colour", "38:2::9:8:7", cell([](Cell& c) { c.fg = rgb(9, 8, 7); })},
      {"default fg is absent", "31;39", cell([](Cell&) {})},
  };
  // A new terminal for each case, so no attribute carries over from the one before. The whole cell
  // is compared, which also catches an attribute that should not be set.
  for (const auto& c : cases) {
    Fixture f(10, 2);
    ASSERT_TRUE(f.term.set_colors(scheme).ok());
    f.term.write(std::string("\x1b[") + c.sgr + "mx");
    EXPECT_EQ(f.term.frame().rows[0][0], c.expected) << c.name;
  }
}

TEST(Frame, PaletteChangeRereadsResolvedColours) {
  Fixture f(10, 2);
  ASSERT_TRUE(f.term.set_colors(colors_for(theme::TARNWICK_DARK)).ok());
  f.term.write("\x1b[31mx");
  EXPECT_EQ(f.term.frame().rows[0][0].fg, rgb(0xEF, 0x7B, 0x7B));
  // Nothing is written between the two frames. The cell holds an already resolved colour, so a
  // change of palette alone has to make the row be read again.
  ASSERT_TRUE(f.term.set_colors(colors_for(theme::TARNWICK_LIGHT)).ok());
  EXPECT_EQ(f.term.frame().rows[0][0].fg, rgb(0xC4, 0x30, 0x2B));
}

TEST(Frame, WideAndLongGraphemes) {
  Fixture f(10, 3);
  f.term.write(
      "\xE4\xB8\xAD"
      "a");  // a CJK ideograph, then a narrow letter
  // A letter with 16 four-byte variation selectors: one grapheme of 65 bytes.
  std::string long_grapheme = "z";
  // One byte for the letter and 16 times 4 for the selectors make 65, one more than the buffer
  // holds.
  for (int i = 0; i < 16; ++i) long_grapheme += "\xF3\xA0\x84\x80";
  f.term.write("\r\n" + long_grapheme + "b");
  f.term.write("\r\ne\xCC\x81");  // e with a combining acute
  const Frame& fr = f.term.frame();
  EXPECT_EQ(fr.rows[0][0].text, "\xE4\xB8\xAD");
  EXPECT_EQ(fr.rows[0][0].width, CellWidth::Wide);
  // A wide character owns two cells: the text sits in the first, and the second is an empty spacer
  // that keeps later columns in place.
  EXPECT_EQ(fr.rows[0][1].text, "");
  EXPECT_EQ(fr.rows[0][1].width, CellWidth::SpacerTail);
  EXPECT_EQ(fr.rows[0][2].text, "a");
  EXPECT_EQ(fr.rows[1][0].text, "") << "longer than the 64-byte buffer";
  // The overlong grapheme loses its text but still takes up its cell, so the next letter lands in
  // column 1.
  EXPECT_EQ(fr.rows[1][1].text, "b");
  EXPECT_EQ(fr.rows[2][0].text, "e\xCC\x81");
}

// Each screen is drawn over the last from the top-left without clearing, so cells swap between
// texts of 0 to 4 bytes. The third screen fills only 6 cells (2 + 1 + 1 + 2), which is why the "f"
// of the second is still expected in cell 6.
TEST(Frame, RedrawsReplaceTextsOfEveryLength) {
  Fixture f(10, 2);
  const char* screens[] = {
      "\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x98\x80z",  // wide 3 bytes, 2 bytes, wide 4 bytes, 1 byte
      "ab\xC3\xA9"
      "cdef",  // every cell replaced by another length
      "\xF0\x9F\x98\x80"
      "12\xE4\xB8\xAD",
  };
  const std::vector<std::vector<std::string>> expected = {
      {"\xE4\xB8\xAD", "", "\xC3\xA9", "\xF0\x9F\x98\x80", "", "z", "", ""},
      {"a", "b", "\xC3\xA9", "c", "d", "e", "f", ""},
      {"\xF0\x9F\x98\x80", "", "1", "2", "\xE4\xB8\xAD", "", "f", ""},
  };
  for (size_t i = 0; i < std::size(screens); ++i) {
    f.term.write(std::string("\x1b[H") + screens[i]);
    const Frame& fr = f.term.frame();
    for (size_t x = 0; x < expected[i].size(); ++x)
      EXPECT_EQ(fr.rows[0][x].text, expected[i][x]) << "screen " << i << " cell " << x;
  }
}

TEST(Frame, ColoursAndCursorColour) {
  Fixture f(10, 2);
  Colors c = colors_for(theme::TARNWICK_DARK);
  ASSERT_TRUE(f.term.set_colors(c).ok());
  // Read right after set_colors, the frame matches the colours that were set, so colors_changed is
  // false.
  const Frame& fr = f.term.frame();
  EXPECT_EQ(fr.foreground, c.foreground);
  EXPECT_EQ(fr.background, c.background);
  EXPECT_EQ(fr.cursor_color, c.cursor);
  EXPECT_FALSE(fr.colors_changed);

  // Reverse video swaps the defaults the frame reports.
  f.term.write("\x1b[?5h");
  EXPECT_EQ(f.term.frame().background, c.foreground);
  // Switched back so that the cursor colour below is the only difference from the colours set.
  f.term.write("\x1b[?5l");

  f.term.write("\x1b]12;rgb:12/34/56\x07");
  EXPECT_EQ(f.term.frame().cursor_color, rgb(0x12, 0x34, 0x56));
  // Still true on a second read with nothing written in between: the flag tells that the colours
  // differ from those set, not that they changed since the last frame.
  EXPECT_TRUE(f.term.frame().colors_changed);
}

TEST(Frame, FailedUpdateKeepsThePreviousFrame) {
  Fixture f(10, 2);
  f.term.write("keep");
  (void)f.term.frame();
  // The carriage return puts "gone" exactly over "keep", so the row shows clearly which state was
  // read.
  f.term.write("\rgone");
  FaultGuard guard;
  // The failure is used up by the first frame() call, so the second one succeeds.
  fault::fail(fault::Call::render_state_update, engine::Status::out_of_memory);
  EXPECT_EQ(row_text(f.term.frame(), 0), "keep");
  EXPECT_EQ(row_text(f.term.frame(), 0), "gone") << "the next update catches up";
}

// The cursor read alone, before any frame of the same state, gives what that frame gives; also
// while a synchronized update holds the previous snapshot.
TEST(Frame, CursorReadAloneMatchesTheFrame) {
  Fixture f(20, 5);
  constexpr int kBottom = 99;
  // The steps build on each other in one terminal, so their order matters. After "moved", six line
  // ends scroll the 5-row screen and leave the cursor at column 0 of the bottom row; going back 3
  // lines pushes it below the view, and "xyz" then brings it to column 3. Mode 2026 holds that 3
  // although the cursor was sent home, and ending it shows 0.
  const struct {
    const char* bytes;
    int scroll;  // lines toward older ones; kBottom: back to the bottom
    int x;       // the column expected, or -1
    const char* what;
  } steps[] = {
      {"abc", 0, 3, "after text"},
      {"\x1b[5;7H", 0, 6, "moved"},
      {"\x1b[?25l", 0, -1, "hidden"},
      {"\x1b[?25h\x1b[?12h", 0, -1, "blinking"},
      {"\x1b[4 q", 0, -1, "underline shape"},
      {"\r\n\r\n\r\n\r\n\r\n\r\n", -3, -1, "scrolled back, the cursor out of view"},
      {"xyz", kBottom, 3, "back at the bottom"},
      {"\x1b[?2026h\x1b[1;1H", 0, 3, "a synchronized update holds the old cursor"},
      {"\x1b[?2026l", 0, 0, "the update ended"},
  };
  for (const auto& s : steps) {
    f.term.write(s.bytes);
    if (s.scroll == kBottom)
      f.term.scroll_to_bottom();
    else if (s.scroll)
      f.term.scroll(s.scroll);
    // Read before frame(), which would otherwise bring the state up to date first and hide a
    // cursor read that is stale by itself.
    const FrameCursor c = f.term.cursor();
    const Frame& fr = f.term.frame();
    EXPECT_EQ(c.cursor_in_view, fr.cursor_in_view) << s.what;
    EXPECT_EQ(c.cursor_x, fr.cursor_x) << s.what;
    EXPECT_EQ(c.cursor_y, fr.cursor_y) << s.what;
    EXPECT_EQ(c.cursor_visible, fr.cursor_visible) << s.what;
    EXPECT_EQ(c.cursor_blinking, fr.cursor_blinking) << s.what;
    EXPECT_EQ(c.cursor_style, fr.cursor_style) << s.what;
    if (s.x >= 0) {
      EXPECT_EQ(c.cursor_x, s.x) << s.what;
    }
  }
}

TEST(ColorsFromAnsi, CubeAndGreys) {
  std::array<Rgb, 16> ansi;
  // Every entry gets its own grey, so a colour copied to the wrong index would be noticed.
  for (size_t i = 0; i < 16; ++i) ansi[i] = rgb(uint8_t(i), uint8_t(i), uint8_t(i));
  const Colors c = Colors::from_ansi(ansi, rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3));
  struct Case {
    size_t index;
    Rgb value;
  };
  // Entries 16 to 231 form a cube, 16 + 36r + 6g + b with steps 0 to 5: 52 is r = 1, level 95, and
  // 196 is r = 5, level 255. From 232 on, greys are 8 + 10 per step, so 244 gives 8 + 120 = 128
  // and 255 gives 238.
  const Case cases[] = {
      {0, rgb(0, 0, 0)},         {15, rgb(15, 15, 15)},     {16, rgb(0, 0, 0)},
      {17, rgb(0, 0, 95)},       {21, rgb(0, 0, 255)},      {52, rgb(95, 0, 0)},
      {196, rgb(255, 0, 0)},     {231, rgb(255, 255, 255)}, {232, rgb(8, 8, 8)},
      {244, rgb(128, 128, 128)}, {255, rgb(238, 238, 238)},
  };
  for (const auto& k : cases) EXPECT_EQ(c.palette[k.index], k.value) << k.index;
  EXPECT_EQ(c.foreground, rgb(1, 1, 1));
  EXPECT_EQ(c.background, rgb(2, 2, 2));
  EXPECT_EQ(c.cursor, rgb(3, 3, 3));
}

TEST(ColorsFor, DropsAlphaAndExpands) {
  const Colors c = colors_for(theme::TARNWICK_DARK);
  EXPECT_EQ(c.palette[1], rgb(0xEF, 0x7B, 0x7B));
  EXPECT_EQ(c.background, rgb(0x11, 0x12, 0x14));
  // The scheme defines only 16 colours, so a right value at 232 shows that the expansion ran.
  EXPECT_EQ(c.palette[232], rgb(8, 8, 8));
  EXPECT_EQ(c.cursor, rgb(0xE8, 0xE9, 0xEC));
  EXPECT_EQ(colors_for(*theme::BUILTIN_SCHEMES[12]).palette[15], rgb(255, 255, 255));
}

}  // namespace
}  // namespace tarnwick::vt
