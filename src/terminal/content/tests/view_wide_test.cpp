// Wide characters on the grid: each covers two cells in the engine's screen, in the painter's
// placement and in the pixels drawn.

#include <gtest/gtest.h>

#include <QImage>

#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

TEST(ViewWide, ChineseAndHangulCoverTwoCellsEach) {
  TerminalOptions o;
  o.program_colors = false;
  testing::ViewFixture f(o);
  f.feed("\x1b[?25l中文字符 테스트|");
  const auto& row = f.view->terminal().frame().rows[0];
  // 4 wide, a blank, 3 wide, then the bar.
  const std::vector<std::pair<std::string, vt::CellWidth>> want = {
      {"中", vt::CellWidth::Wide}, {"文", vt::CellWidth::Wide},  {"字", vt::CellWidth::Wide},
      {"符", vt::CellWidth::Wide}, {" ", vt::CellWidth::Narrow}, {"테", vt::CellWidth::Wide},
      {"스", vt::CellWidth::Wide}, {"트", vt::CellWidth::Wide},  {"|", vt::CellWidth::Narrow}};
  size_t col = 0;
  for (const auto& [text, width] : want) {
    SCOPED_TRACE(text);
    ASSERT_LT(col + 1, row.size());
    EXPECT_EQ(row[col].text.empty() ? " " : row[col].text, text);
    EXPECT_EQ(row[col].width, width);
    if (width == vt::CellWidth::Wide) {
      EXPECT_EQ(row[++col].width, vt::CellWidth::SpacerTail);
    }
    ++col;
  }
  EXPECT_EQ(col, 16u);

  // The painter puts every wide glyph inside its own two cells.
  Paint p = f.view->build_paint();
  const float cw = p.metrics.cell_width;
  testing::Recorder r;
  paint_frame({0, 0, float(f.view->width()), float(f.view->height())}, p, r,
              fonts::TextSystem::shared());
  std::vector<float> xs;
  for (const auto& run : r.runs)
    for (const auto& g : run.glyphs)
      if (g.y < kPadY + p.metrics.cell_height + 1) xs.push_back(g.x);
  // (first cell, wide) of each glyph: seven wide ones, the blank and the bar.
  const std::vector<std::pair<int, bool>> cells = {{0, true},  {2, true},  {4, true},
                                                   {6, true},  {8, false}, {9, true},
                                                   {11, true}, {13, true}, {15, false}};
  ASSERT_EQ(xs.size(), cells.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    SCOPED_TRACE(i);
    const float left = kPadX + cells[i].first * cw;
    EXPECT_GE(xs[i], left - 0.01f);
    EXPECT_LT(xs[i], left + (cells[i].second ? cw : cw / 2)) << "centred, never drifting a cell";
  }

  // And in pixels: ink in both halves of 中, and of 테, the blank column between them clear.
  QImage img = f.view->grab().toImage();
  const QRgb bg = img.pixel(2, 2);
  const float ch = p.metrics.cell_height;
  auto ink_in = [&](int col) {
    int n = 0;
    for (int x = int(kPadX + col * cw) + 1; x < int(kPadX + (col + 1) * cw); ++x)
      for (int y = int(kPadY); y < int(kPadY + ch); ++y) n += img.pixel(x, y) != bg;
    return n;
  };
  for (int c : {0, 1, 9, 10}) EXPECT_GT(ink_in(c), 3) << "column " << c;
  EXPECT_EQ(ink_in(8), 0) << "the blank";
}

}  // namespace
}  // namespace tarnwick::terminal_view
