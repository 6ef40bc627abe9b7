// The live preview: a real terminal holding its sample, painted like a tab with the scheme,
// font and cursor style of each render.

#include <gtest/gtest.h>

#include <QImage>

#include "terminal/content/terminal/preview.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

// Drops the alpha, giving 0xRRGGBB, the same form the grabbed pixels are masked to in the grab
// test, so the two compare directly.
uint32_t rgb(theme::Color c) { return (uint32_t(c.r()) << 16) | (uint32_t(c.g()) << 8) | c.b(); }

// Reads a row as the eye does: an empty cell counts as a space, and trailing blanks go, so a
// prompt ending in "$ " reads back ending in "$". The second cell of a wide character is skipped;
// otherwise a search for adjacent Chinese characters would find a gap between them.
std::string row_text(const vt::Frame& f, size_t r) {
  std::string s;
  for (const auto& c : f.rows[r])
    if (c.width != vt::CellWidth::SpacerTail) s += c.text.empty() ? " " : c.text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(PreviewSample, BothSamplesFitTheirTerminalsWithoutScrolling) {
  struct Case {
    const char* name;
    // A pointer to the factory, so each terminal is made inside the loop, under the trace that
    // names its case.
    base::Result<TermPreview, vt::Error> (*make)();
    uint16_t cols, rows;
    std::string first, last;
    std::string wide;  // a Chinese text that must sit on two cells per character
  };
  for (const auto& c : {Case{"font page", &TermPreview::font_page, 64, 8,
                             "dev@laptop:~/project$ ls", "dev@laptop:~/project$", "中文对齐"},
                        Case{"scheme editor", &TermPreview::scheme_editor, 56, 10,
                             "dev@laptop:~/project$ git status -s", "dev@laptop:~/project$", ""}}) {
    SCOPED_TRACE(c.name);
    auto p = c.make();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->columns(), c.cols);
    EXPECT_EQ(p->rows(), c.rows);
    const auto& f = p->terminal().frame();
    // Must stop the test here, since the row lookups below index up to c.rows - 1.
    ASSERT_EQ(f.rows.size(), c.rows);
    EXPECT_EQ(row_text(f, 0), c.first) << "the top line is still the first line written";
    EXPECT_EQ(row_text(f, c.rows - 1), c.last);
    EXPECT_EQ(f.cursor_y, c.rows - 1);
    // The size in bytes equals the columns only because the prompt is ASCII: 21 characters, then
    // the space that row_text trimmed, put the cursor at column 22.
    EXPECT_EQ(f.cursor_x, c.last.size() + 1) << "the cursor rests after the last prompt";
    if (!c.wide.empty()) {
      bool found = false;
      for (size_t r = 0; r < f.rows.size(); ++r)
        if (row_text(f, r).find(c.wide) != std::string::npos) found = true;
      EXPECT_TRUE(found);
    }
  }
}

TEST(PreviewPaint, EachRenderAppliesTheChoicesAndLeavesTheSample) {
  auto preview = TermPreview::font_page();
  ASSERT_TRUE(preview);
  fonts::TermFont font;  // 13 px, line height 1.4, JetBrains Mono
  auto scheme = theme::TARNWICK_DARK;
  auto p = preview->paint(scheme, font, vt::CursorShape::Bar);
  EXPECT_NEAR(p.metrics.cell_width, 7.8f, 0.01f);
  EXPECT_EQ(p.metrics.cell_height, 18.0f);
  auto size = preview->canvas_size(p.metrics);
  // 64 columns × 7.8 = 499.2, plus 28 of padding over both sides; the height is 8 rows × 18 = 144,
  // plus 20.
  EXPECT_NEAR(size.width(), 527.2, 0.1);
  EXPECT_EQ(size.height(), 164.0);
  EXPECT_EQ(p.frame.cursor_style, vt::CursorShape::Bar);
  EXPECT_FALSE(p.frame.cursor_blinking);
  EXPECT_TRUE(p.focused) << "never the unfocused hollow box";
  EXPECT_TRUE(p.blink_on);
  EXPECT_FALSE(p.glide);
  EXPECT_EQ(p.match_color, scheme.ansi[3]);
  // The bright counterpart of the colour above: index 3 + 8.
  EXPECT_EQ(p.current_match_color, scheme.ansi[11]);
  // A copy taken before the second paint, to compare with afterwards.
  const auto rows = p.frame.rows;

  scheme.cursor = theme::Color::rgb(0xFF0000);
  scheme.background = theme::Color::rgba(0x11121480);
  auto q = preview->paint(scheme, font, vt::CursorShape::Block);
  EXPECT_EQ(q.frame.cursor_style, vt::CursorShape::Block);
  EXPECT_EQ(q.cursor_color, theme::Color::rgb(0xFF0000));
  EXPECT_EQ(q.frame.rows, rows) << "the sample is not written again";

  testing::Recorder r;
  paint_frame({0, 0, float(size.width()), float(size.height())}, q, r, fonts::TextSystem::shared());
  ASSERT_FALSE(r.quads.empty());
  // The first quad painted is the background; 0x80 is the last byte of the RGBA value set above.
  EXPECT_EQ(r.quads.front().color.a(), 0x80) << "a translucent background stays translucent";
}

TEST(PreviewGrab, SchemeColoursAppearWhereTheSamplePutsThem) {
  auto preview = TermPreview::scheme_editor();
  ASSERT_TRUE(preview);
  auto scheme = theme::BUILTIN_SCHEMES[3];  // Dracula: its colours differ from the default's
  fonts::TermFont font;
  std::unique_ptr<PreviewCanvas> canvas(
      TermPreview::element(*preview, *scheme, font, vt::CursorShape::Block));
  EXPECT_EQ(canvas->size(), QSize(28 + 437, 200)) << "56 × 7.8 = 436.8 rounds up";
  const auto& m = canvas->current().metrics;
  const float cw = m.cell_width, ch = m.cell_height;
  // Grabs the canvas anew on each call, so a read after refresh sees the new painting.
  auto pixel = [&](float x, float y) {
    return canvas->grab().toImage().pixelColor(int(x), int(y)).rgb() & 0xFFFFFF;
  };
  // The middle of a cell: column 22, row 9 is 22.5 × 7.8 = 175.5 right of and 9.5 × 18 = 171 below
  // the padding.
  auto cell_centre = [&](float col, float row) {
    return pixel(kPadX + (col + 0.5f) * cw, kPadY + (row + 0.5f) * ch);
  };
  EXPECT_EQ(pixel(3, 3), rgb(scheme->background)) << "the margin";
  EXPECT_EQ(cell_centre(50, 0), rgb(scheme->background)) << "past the first line's end";
  EXPECT_EQ(cell_centre(4, 7), rgb(scheme->ansi[1])) << "the normal red background";
  EXPECT_EQ(cell_centre(4, 8), rgb(scheme->ansi[9])) << "the bright red background";
  EXPECT_EQ(cell_centre(22, 9), rgb(scheme->cursor)) << "the block cursor after the prompt";

  // The brightest ink of "git" on the first line is the scheme's foreground.
  QImage img = canvas->grab().toImage();
  // Smoothed glyph edges mix ink with background, so the lightest pixel in columns 22 to 24 comes
  // nearest the pure foreground, hence the tolerance of 40. This works only while the scheme's
  // text is lighter than its background.
  QColor best(0, 0, 0);
  for (int x = int(kPadX + 22 * cw); x < int(kPadX + 25 * cw); ++x)
    for (int y = int(kPadY); y < int(kPadY + ch); ++y)
      if (img.pixelColor(x, y).lightness() > best.lightness()) best = img.pixelColor(x, y);
  EXPECT_NEAR(best.red(), scheme->foreground.r(), 40);
  EXPECT_NEAR(best.green(), scheme->foreground.g(), 40);
  EXPECT_NEAR(best.blue(), scheme->foreground.b(), 40);

  // Another cursor colour and style at the next render; the cell under a bar stays clear.
  auto edited = *scheme;
  edited.cursor = theme::Color::rgb(0x00FF00);
  canvas->refresh(*preview, edited, font, vt::CursorShape::Block);
  EXPECT_EQ(cell_centre(22, 9), 0x00FF00u);
  canvas->refresh(*preview, edited, font, vt::CursorShape::Bar);
  EXPECT_EQ(cell_centre(22, 9), rgb(scheme->background));
  // The bar stands at the cell's left edge, so one pixel in hits it while the centre, 3.9 pixels
  // in, misses it.
  EXPECT_EQ(pixel(kPadX + 22 * cw + 1, kPadY + 9 * ch + m.box_top + m.box_height / 2), 0x00FF00u);
  canvas->refresh(*preview, edited, font, vt::CursorShape::Underline);
  EXPECT_EQ(cell_centre(22, 9), rgb(scheme->background));
  // The underline lies at the bottom of the glyph box, so its last pixel row is read, halfway
  // across the cell.
  EXPECT_EQ(pixel(kPadX + 22.5f * cw, kPadY + 9 * ch + m.box_top + m.box_height - 1), 0x00FF00u);
}

}  // namespace
}  // namespace tarnwick::terminal_view
