// The cell painter, recorded: which quads and runs one frame turns into.

#include <gtest/gtest.h>

#include "terminal/content/terminal/paint.hpp"
#include "terminal/fonts/term_font.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using testing::Recorder;
using theme::Color;

// A row of cells goes through paint_of, which wraps it in a one-row frame with fixed colours, then
// through run, which has paint_frame draw it into a Recorder. The tests then check the recorded
// quads and text runs by index, in drawing order. Quad 0 is the fill behind the whole view, so the
// quads under test start at index 1. The metrics test measures the font directly, and the text
// tests reuse such a measurement to work out where a column should start.
const vt::Rgb kFg{200, 200, 200}, kBg{10, 10, 10}, kRed{255, 0, 0};

vt::Cell cell(std::string text) {
  vt::Cell c;
  c.text = std::move(text);
  return c;
}

Paint paint_of(std::vector<vt::Cell> row) {
  Paint p;
  p.frame.rows = {std::move(row)};
  p.frame.foreground = kFg;
  p.frame.background = kBg;
  // The row has been moved into the frame by now, so the width is read from there; the parameter
  // no longer holds the cells.
  p.frame.cols = static_cast<uint16_t>(p.frame.rows[0].size());
  p.metrics = Metrics::measure(fonts::TermFont(), fonts::TextSystem::shared(), 13);
  // The fill is translucent and unlike the opaque background below, so a test can tell which of
  // the two a colour was taken from.
  p.fill = Color::rgba(0x01020380);
  p.background = opaque(kBg);
  p.selection = Color::rgba(0x3366FFFF);
  p.cursor_color = Color::rgb(0x00FF00);
  p.focused = true;
  return p;
}

// The area starts at 0,0, so column n is expected at kPadX + n * cell_width with no further
// offset.
Recorder run(Paint p) {
  Recorder r;
  paint_frame({0, 0, 800, 400}, std::move(p), r, fonts::TextSystem::shared());
  return r;
}

TEST(ViewPaintMetrics, CellSizeAndBoxFollowTheFont) {
  auto m = Metrics::measure(fonts::TermFont(), fonts::TextSystem::shared(), 13);
  EXPECT_NEAR(m.cell_width, 7.8f, 0.01f);
  EXPECT_EQ(m.cell_height, 18.0f);  // round(13 * 1.4)
  EXPECT_GT(m.baseline, 0);
  EXPECT_LT(m.baseline, m.cell_height);
  // y grows downwards: the underline lies below the baseline and the strike line above it.
  EXPECT_GT(m.underline_y, m.baseline);
  EXPECT_LT(m.strike_y, m.baseline);
  EXPECT_EQ(m.box_height, 13.0f);
  EXPECT_EQ(m.box_top, std::round(m.box_top));
}

TEST(ViewPaintBackgrounds, RunsOfEqualColourMakeOneQuadEach) {
  auto sel = cell("a");
  sel.selected = true;
  auto red = cell("b");
  red.bg = kRed;
  auto plain = run(paint_of({cell("x"), cell("y")}));
  EXPECT_EQ(plain.quads.size(), 1u) << "only the fill: default backgrounds paint nothing";

  auto r = run(paint_of({sel, sel, red, red, cell("z")}));
  ASSERT_EQ(r.quads.size(), 3u);
  // The selection quad spans two cells, so half its width is one cell; the red quad must then
  // start two cells in.
  const float cw = r.quads[1].r.w / 2;
  EXPECT_EQ(r.quads[1].color, Color::rgba(0x3366FFFF));
  EXPECT_EQ(r.quads[1].r.x, kPadX);
  EXPECT_EQ(r.quads[2].color, opaque(kRed));
  EXPECT_FLOAT_EQ(r.quads[2].r.x, kPadX + 2 * cw);
  EXPECT_FLOAT_EQ(r.quads[2].r.w, 2 * cw);
}

TEST(ViewPaintText, InverseFaintAndStyleSplitRuns) {
  auto inv = cell("i");
  inv.inverse = true;
  auto faint = cell("f");
  faint.faint = true;
  auto bold = cell("B");
  bold.bold = true;
  // Five cells give four runs: "ab" shares one look, then the inverse, the faint and the bold cell
  // each start a new run.
  auto r = run(paint_of({cell("a"), cell("b"), inv, faint, bold}));
  ASSERT_EQ(r.quads.size(), 2u);
  EXPECT_EQ(r.quads[1].color, opaque(kFg)) << "inverse: the default foreground behind";
  ASSERT_EQ(r.runs.size(), 4u);
  EXPECT_EQ(r.runs[0].text, "ab");
  EXPECT_EQ(r.runs[1].color, opaque(kBg)) << "inverse: the default background as text";
  // 0.6 * 255 = 153, so faintness is carried in the alpha.
  EXPECT_EQ(r.runs[2].color.a(), 153) << "faint is drawn at 0.6";
  EXPECT_EQ(r.runs[3].text, "B");
}

TEST(ViewPaintText, GlyphsSitOnTheirCells) {
  // "a", a never-written cell, "b": one run, the b centred in column 2.
  auto r = run(paint_of({cell("a"), cell(""), cell("b")}));
  ASSERT_EQ(r.runs.size(), 1u);
  EXPECT_EQ(r.runs[0].text, "ab");
  ASSERT_EQ(r.runs[0].glyphs.size(), 2u);
  auto m = Metrics::measure(fonts::TermFont(), fonts::TextSystem::shared(), 13);
  EXPECT_NEAR(r.runs[0].glyphs[1].x, kPadX + 2 * m.cell_width, 0.01f);

  // A wide character: one slot over two cells, the spacer skipped, the underline two wide.
  auto wide = cell("中");
  wide.width = vt::CellWidth::Wide;
  wide.underline = true;
  auto tail = cell("");
  tail.width = vt::CellWidth::SpacerTail;
  tail.underline = true;
  // Five blanks put the wide character in column 5 and form run 0, which makes the character run
  // 1.
  std::vector<vt::Cell> row(5, cell(" "));
  row.push_back(wide);
  row.push_back(tail);
  auto w = run(paint_of(row));
  ASSERT_EQ(w.runs.size(), 2u);
  EXPECT_EQ(w.runs[1].text, "中");
  ASSERT_EQ(w.runs[1].glyphs.size(), 1u);
  float gx = w.runs[1].glyphs[0].x;
  // The glyph may be centred in its two-cell slot, so it can start anywhere within the slot's
  // first cell.
  EXPECT_GE(gx, kPadX + 5 * m.cell_width - 0.01f);
  EXPECT_LT(gx, kPadX + 6 * m.cell_width);
  ASSERT_EQ(w.quads.size(), 2u);
  EXPECT_NEAR(w.quads[1].r.w, 2 * m.cell_width, 0.01f);
  EXPECT_EQ(w.quads[1].r.h, 1.0f);
}

TEST(ViewPaintText, LigaturesNeverJoinLettersAcrossANeverWrittenCell) {
  auto lig = [](std::vector<vt::Cell> row) {
    Paint p = paint_of(std::move(row));
    // With ligatures on, an empty cell must end the run; with the font's default features, as in
    // the test above, the run carries on across it.
    p.metrics.font.features.clear();  // ligatures on
    return run(std::move(p));
  };
  auto joined = lig({cell("="), cell(">")});
  ASSERT_EQ(joined.runs.size(), 1u);
  EXPECT_EQ(joined.runs[0].text, "=>") << "neighbours still form their ligature";
  // A tab between them: each stays on its own cell instead of one arrow on the first two.
  auto apart = lig({cell("="), cell(""), cell(""), cell(">")});
  ASSERT_EQ(apart.runs.size(), 2u);
  EXPECT_EQ(apart.runs[0].text, "=");
  EXPECT_EQ(apart.runs[1].text, ">");
  auto m = Metrics::measure(fonts::TermFont(), fonts::TextSystem::shared(), 13);
  ASSERT_FALSE(apart.runs[1].glyphs.empty());
  EXPECT_GE(apart.runs[1].glyphs[0].x, kPadX + 3 * m.cell_width - 0.01f);
}

TEST(ViewPaintText, InvisibleAndBlankCellsDrawNoText) {
  auto hidden = cell("h");
  hidden.invisible = true;
  hidden.bg = kRed;
  auto line = cell("");
  line.underline = true;
  // Hiding a cell drops its text but keeps its background, and the two underlined blanks share a
  // single quad.
  auto r = run(paint_of({hidden, line, line}));
  EXPECT_TRUE(r.runs.empty());
  ASSERT_EQ(r.quads.size(), 3u);  // fill, the red background, one underline
  EXPECT_EQ(r.quads[1].color, opaque(kRed));
}

struct CursorCase {
  const char* name;
  vt::CursorShape shape;
  bool focused, blink_on;
  std::optional<std::string> preedit;
  // A block under composition counts 2 here, a cursor in its blinked-off phase 0.
  size_t cursor_quads;  // quads after the fill
  float border;
  // The row "xy" is one run; a focused block adds a second for the character it covers, and a
  // composition adds one for its own text.
  size_t runs;
};

TEST(ViewPaintCursor, ShapesFocusBlinkAndComposition) {
  const CursorCase cases[] = {
      {"block focused redraws its text", vt::CursorShape::Block, true, true, {}, 1, 0, 2},
      {"bar", vt::CursorShape::Bar, true, true, {}, 1, 0, 1},
      {"unfocused is hollow", vt::CursorShape::Block, false, true, {}, 1, 1, 1},
      {"unfocused ignores blink", vt::CursorShape::Bar, false, false, {}, 1, 1, 1},
      {"blink off draws nothing", vt::CursorShape::Block, true, false, {}, 0, 0, 1},
      {"composition instead of cursor", vt::CursorShape::Block, true, false, "ni", 2, 0, 2},
  };
  for (const auto& c : cases) {
    auto p = paint_of({cell("x"), cell("y")});
    // Both flags are needed for a cursor to be drawn; the case after the loop clears only the
    // first.
    p.frame.cursor_in_view = p.frame.cursor_visible = true;
    p.frame.cursor_style = c.shape;
    p.focused = c.focused;
    p.blink_on = c.blink_on;
    p.preedit = c.preedit;
    auto r = run(std::move(p));
    ASSERT_EQ(r.quads.size(), 1 + c.cursor_quads) << c.name;
    // With no cursor quad the list ends at the fill, and index 1 would be out of range.
    if (c.cursor_quads) {
      if (!c.preedit) {
        EXPECT_EQ(r.quads[1].color, Color::rgb(0x00FF00)) << c.name;
      }
      EXPECT_EQ(r.quads[1].border, c.border) << c.name;
    }
    EXPECT_EQ(r.runs.size(), c.runs) << c.name;
  }
  auto p = paint_of({cell("x")});
  p.frame.cursor_in_view = false;
  p.frame.cursor_visible = true;
  p.preedit = "ni";
  // The one quad is the fill: even a composition, which draws with the blink off, is left out when
  // the cursor is scrolled away.
  EXPECT_EQ(run(std::move(p)).quads.size(), 1u) << "a cursor out of view draws nothing at all";
}

}  // namespace
}  // namespace tarnwick::terminal_view
