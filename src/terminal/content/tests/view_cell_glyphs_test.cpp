// Blocks and box lines drawn from the cell's own box: what each covers, how neighbours meet at
// fractional cell widths and pixel ratios, and that the pixels of a real view tile without seams.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <set>

#include "terminal/content/terminal/cell_glyphs.hpp"
#include "terminal/fonts/term_font.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using theme::Color;

const vt::Rgb kFg{200, 200, 200}, kBg{10, 10, 10};

// Stands in for a real canvas: quads are kept in the order they are painted, which the cursor
// check relies on when it finds the cursor by index. Text runs keep their string alone, so an
// empty `runs` means that no cell went through the font.
struct Recorded final : Canvas {
  float ratio = 1;
  std::vector<testing::Recorder::Quad> quads;
  std::vector<std::string> runs;
  void quad(const Rect& r, Color c, float border) override { quads.push_back({r, c, border}); }
  void glyphs(std::string_view text, const std::vector<PlacedGlyph>&, Color, float) override {
    runs.emplace_back(text);
  }
  float pixel_ratio() const override { return ratio; }
};

// Splits by the first byte: 0xE0 and above takes three bytes, anything lower takes one. That fits
// ASCII and the three-byte block and box characters, so "ab█cd" gives five cells. A two-byte or
// four-byte character would be cut in the wrong place.
std::vector<vt::Cell> cells_of(std::string_view text) {
  std::vector<vt::Cell> row;
  for (size_t i = 0; i < text.size();) {
    size_t n = (uint8_t(text[i]) >= 0xE0) ? 3 : 1;
    vt::Cell c;
    c.text = std::string(text.substr(i, n));
    row.push_back(std::move(c));
    i += n;
  }
  return row;
}

// Builds a frame of one row with the cursor out of view. A `cell_width` of 0 keeps the measured
// width; a positive one replaces it after measuring, which is how fractional widths are tried.
Paint paint_of(std::vector<vt::Cell> row, float cell_width = 0) {
  Paint p;
  p.frame.rows = {std::move(row)};
  p.frame.foreground = kFg;
  p.frame.background = kBg;
  // Counted from the frame's copy, because `row` has already been moved from.
  p.frame.cols = static_cast<uint16_t>(p.frame.rows[0].size());
  p.frame.cursor_in_view = false;
  p.metrics = Metrics::measure(fonts::TermFont(), fonts::TextSystem::shared(), 13);
  if (cell_width > 0) p.metrics.cell_width = cell_width;
  p.fill = Color::rgba(0x01020380);
  p.background = opaque(kBg);
  p.cursor_color = Color::rgb(0x00FF00);
  p.focused = true;
  return p;
}

Recorded record(Paint p, float ratio = 1) {
  Recorded r;
  r.ratio = ratio;
  paint_frame({0, 0, 800, 400}, std::move(p), r, fonts::TextSystem::shared());
  // Counts and indexes in the tests start at the first quad after the fill, so this depends on
  // paint_frame emitting the fill before anything else.
  r.quads.erase(r.quads.begin());  // the fill
  return r;
}

// The quads of one cell, as device pixels set inside its box.
struct Ink {
  int w = 0, h = 0;
  std::vector<bool> on;
  // Row-major and unchecked: x must be below w and y below h.
  bool at(int x, int y) const { return on[size_t(y) * w + x]; }
  // Lengths of the runs of ink along column x (or row y).
  std::vector<int> runs(bool column, int i) const {
    std::vector<int> out;
    int n = column ? h : w, len = 0;
    // Goes one step past the end, where `set` is false, so that a run touching the far edge is
    // closed too. Ink of 1, 1, 0, 1 gives {2, 1}.
    for (int k = 0; k <= n; ++k) {
      bool set = k < n && (column ? at(i, k) : at(k, i));
      if (set)
        ++len;
      else if (len)
        out.push_back(std::exchange(len, 0));
    }
    return out;
  }
};

// Turns quads into a bitmap relative to the box. Coordinates are rounded as they come, so it suits
// recordings made at ratio 1, where a unit is a device pixel. Both edges are rounded rather than
// the size, so quads sharing an edge still share it afterwards.
Ink rasterise(const std::vector<testing::Recorder::Quad>& quads, const cell_glyphs::Box& b) {
  Ink ink;
  ink.w = b.right - b.left;
  ink.h = b.bottom - b.top;
  ink.on.assign(size_t(ink.w * ink.h), false);
  for (const auto& q : quads) {
    const int x0 = int(std::lround(q.r.x)), y0 = int(std::lround(q.r.y));
    const int x1 = int(std::lround(q.r.x + q.r.w)), y1 = int(std::lround(q.r.y + q.r.h));
    EXPECT_GE(x0, b.left);
    EXPECT_LE(x1, b.right);
    EXPECT_GE(y0, b.top);
    EXPECT_LE(y1, b.bottom);
    // Clipped to the box, so a quad that strays outside fails the expectations above without
    // indexing beyond `on`.
    for (int y = std::max(y0, b.top); y < std::min(y1, b.bottom); ++y)
      for (int x = std::max(x0, b.left); x < std::min(x1, b.right); ++x) {
        // Overlap is checked because a translucent shade such as ▒ would blend twice where two
        // quads cover one pixel.
        EXPECT_FALSE(ink.on[size_t(y - b.top) * ink.w + (x - b.left)]) << "quads overlap";
        ink.on[size_t(y - b.top) * ink.w + (x - b.left)] = true;
      }
  }
  return ink;
}

TEST(ViewCellGlyphs, EachCharacterCoversWhatItMeans) {
  // Blocks: the inked part of the cell in halves (x0, y0, x1, y1 of a 2x2 grid), and the alpha.
  struct Block {
    const char* text;
    std::vector<std::array<int, 4>> halves;
    uint8_t alpha;
  };
  const std::vector<Block> blocks = {
      {"█", {{0, 0, 2, 2}}, 255},
      {"▀", {{0, 0, 2, 1}}, 255},
      {"▄", {{0, 1, 2, 2}}, 255},
      {"▌", {{0, 0, 1, 2}}, 255},
      {"▐", {{1, 0, 2, 2}}, 255},
      {"▖", {{0, 1, 1, 2}}, 255},
      {"▚", {{0, 0, 1, 1}, {1, 1, 2, 2}}, 255},
      {"▒", {{0, 0, 2, 2}}, 128},
  };
  // Lines: strokes crossing the left, right, top and bottom edges, and their thickness.
  struct Line {
    const char* text;
    std::array<int, 4> strokes;
    int thickness;
  };
  const std::vector<Line> lines = {
      {"─", {1, 1, 0, 0}, 1}, {"│", {0, 0, 1, 1}, 1}, {"┼", {1, 1, 1, 1}, 1},
      {"━", {1, 1, 0, 0}, 2}, {"═", {2, 2, 0, 0}, 1}, {"║", {0, 0, 2, 2}, 1},
      {"╬", {2, 2, 2, 2}, 1}, {"╴", {1, 0, 0, 0}, 1}, {"┌", {0, 1, 0, 1}, 1},
      {"╔", {0, 2, 0, 2}, 1},
  };
  // The recording is not read: the box comes from the same font and size that paint_of measures.
  // It therefore matches only recordings with the measured cell width and ratio 1.
  auto cell_of = [](const Recorded&) {
    const auto m = Metrics::measure(fonts::TermFont(), fonts::TextSystem::shared(), 13);
    return cell_glyphs::cell_box(kPadX, kPadY, m.cell_width, m.cell_height, 0, 1, 1);
  };

  for (const auto& b : blocks) {
    SCOPED_TRACE(b.text);
    auto r = record(paint_of(cells_of(b.text)));
    EXPECT_TRUE(r.runs.empty());
    const auto box = cell_of(r);
    const Ink ink = rasterise(r.quads, box);
    for (const auto& q : r.quads) EXPECT_EQ(q.color.a(), b.alpha);
    for (int y = 0; y < ink.h; ++y)
      for (int x = 0; x < ink.w; ++x) {
        // Doubling the pixel index avoids fractions when a side is odd. With a width of 7, ▌ wants
        // 2x < 7, columns 0 to 3, and ▐ wants 2x >= 7, columns 4 to 6, so the two halves meet
        // without sharing a column.
        bool want = false;
        for (const auto& h : b.halves)
          want |= 2 * x >= h[0] * ink.w && 2 * x < h[2] * ink.w && 2 * y >= h[1] * ink.h &&
                  2 * y < h[3] * ink.h;
        EXPECT_EQ(ink.at(x, y), want) << x << "," << y;
      }
  }

  for (const auto& l : lines) {
    SCOPED_TRACE(l.text);
    auto r = record(paint_of(cells_of(l.text)));
    EXPECT_TRUE(r.runs.empty());
    const Ink ink = rasterise(r.quads, cell_of(r));
    // Same order as `strokes`. A stroke crossing the left edge shows up as a run down column 0, so
    // ═ gives two runs of length 1 there, and a horizontal edge is read along a row instead.
    const std::array<std::vector<int>, 4> edges = {ink.runs(true, 0), ink.runs(true, ink.w - 1),
                                                   ink.runs(false, 0), ink.runs(false, ink.h - 1)};
    for (size_t e = 0; e < 4; ++e) {
      SCOPED_TRACE(e);
      ASSERT_EQ(edges[e].size(), size_t(l.strokes[e]));
      for (int len : edges[e]) EXPECT_EQ(len, l.thickness);
    }
    // Through the middle: a horizontal stroke sits on the middle row, a vertical one on the
    // middle column, each within a stroke of the centre.
    if (l.strokes[0] == 1 && l.strokes[1] == 1) {
      // Either row beside the centre will do, since a thin stroke cannot straddle it evenly: for a
      // height of 16, row 8 or row 7. Double lines are left out by the condition.
      int y = ink.h / 2;
      EXPECT_TRUE(ink.at(0, y) || ink.at(0, y - 1)) << "off the middle row";
      EXPECT_EQ(ink.runs(false, ink.at(0, y) ? y : y - 1), std::vector<int>{ink.w}) << "unbroken";
    }
    if (l.strokes[2] == 1 && l.strokes[3] == 1) {
      int x = ink.w / 2;
      EXPECT_TRUE(ink.at(x, 0) || ink.at(x - 1, 0)) << "off the middle column";
      EXPECT_EQ(ink.runs(true, ink.at(x, 0) ? x : x - 1), std::vector<int>{ink.h}) << "unbroken";
    }
  }

  // A dashed line: three dashes on the middle row, none reaching past the cell.
  auto r = record(paint_of(cells_of("┄")));
  EXPECT_TRUE(r.runs.empty());
  const Ink ink = rasterise(r.quads, cell_of(r));
  size_t dashes = 0;
  // Takes the row with the most runs, so the test need not know which row the dashes are on. That
  // they stay inside the cell is checked by rasterise.
  for (int y = 0; y < ink.h; ++y) dashes = std::max(dashes, ink.runs(false, y).size());
  EXPECT_EQ(dashes, 3u);
}

TEST(ViewCellGlyphs, NeighboursShareEdgesOnDevicePixels) {
  for (float cw : {7.8f, 8.4f})
    for (float ratio : {1.0f, 1.5f})
      for (const char* text : {"████", "────"}) {
        SCOPED_TRACE(::testing::Message() << cw << " x" << ratio << " " << text);
        auto r = record(paint_of(cells_of(text), cw), ratio);
        // One quad per cell: neighbours are not merged, so the joins between them can be examined.
        ASSERT_EQ(r.quads.size(), 4u);
        auto on_pixel = [&](float v) {
          // The tolerance absorbs float error from dividing by the ratio and multiplying back; at
          // 1.5, device pixel 1 lies at 0.6667.
          return std::fabs(v * ratio - std::round(v * ratio)) < 1e-3f;
        };
        for (size_t i = 0; i < 4; ++i) {
          const Rect& q = r.quads[i].r;
          EXPECT_TRUE(on_pixel(q.x) && on_pixel(q.y) && on_pixel(q.x + q.w) && on_pixel(q.y + q.h))
              << "quad " << i;
          if (i + 1 < 4) {
            EXPECT_NEAR(q.x + q.w, r.quads[i + 1].r.x, 1e-4f) << "gap or overlap after " << i;
            EXPECT_EQ(q.y, r.quads[i + 1].r.y);
            EXPECT_EQ(q.h, r.quads[i + 1].r.h);
          }
        }
        // The run spans its cells exactly, rounded once at each end.
        const float left = std::round(kPadX * ratio) / ratio;
        // Rounding the sum keeps error from piling up: four cells of 7.8 span 31.2, while widths
        // rounded to 8 apiece would span 32.
        const float right = std::round((kPadX + 4 * cw) * ratio) / ratio;
        EXPECT_NEAR(r.quads[0].r.x, left, 1e-4f);
        EXPECT_NEAR(r.quads[3].r.x + r.quads[3].r.w, right, 1e-4f);
      }
}

TEST(ViewCellGlyphs, DrawnCellsSplitTextRunsAndKeepTheirStyle) {
  auto row = cells_of("ab█cd");
  auto r = record(paint_of(row));
  // The block ends one text run and starts another, and its own character reaches neither.
  EXPECT_EQ(r.runs, (std::vector<std::string>{"ab", "cd"}));
  ASSERT_EQ(r.quads.size(), 1u);
  const auto m = paint_of({}).metrics;
  EXPECT_NEAR(r.quads[0].r.x, std::round(kPadX + 2 * m.cell_width), 1e-4f);
  EXPECT_EQ(r.quads[0].color, opaque(kFg));

  // Underlined, inverse, faint: the stroke takes the cell's text colour, the underline stays.
  for (auto& c : row) c.underline = true;
  row[2].inverse = true;
  r = record(paint_of(row));
  std::set<uint32_t> colours;
  for (const auto& q : r.quads) colours.insert(q.color.value);
  EXPECT_TRUE(colours.count(opaque(kBg).value)) << "inverse: drawn in the background colour";
  EXPECT_TRUE(colours.count(opaque(kFg).value)) << "its own background, and the underlines";
  size_t underlines = 0;
  // Backgrounds and the block are ruled out by height and by starting above the baseline. The
  // underline is one quad per run, not per cell, so five underlined cells give three.
  for (const auto& q : r.quads) underlines += q.r.h == 1.0f && q.r.y > kPadY + m.baseline;
  EXPECT_EQ(underlines, 3u) << "ab, the block, cd";

  row = cells_of("─");
  row[0].faint = true;
  r = record(paint_of(row));
  ASSERT_EQ(r.quads.size(), 1u);
  EXPECT_EQ(r.quads[0].color, Color::with_alpha(opaque(kFg), 0.6f));

  // A block cursor over a box cell: the cursor, then the cell's strokes in the background colour.
  Paint p = paint_of(cells_of("┼"));
  p.frame.cursor_in_view = true;
  p.frame.cursor_visible = true;
  p.frame.cursor_style = vt::CursorShape::Block;
  r = record(p);
  EXPECT_TRUE(r.runs.empty());
  ASSERT_GE(r.quads.size(), 3u);
  // The strokes are painted once before the cursor and again after it, so n strokes make 2n + 1
  // quads and the cursor is the middle one: index 2 of 5. The size check above ensures n is at
  // least 1.
  const size_t cursor = r.quads.size() / 2;
  EXPECT_EQ(r.quads[cursor].color, p.cursor_color);
  for (size_t i = cursor + 1; i < r.quads.size(); ++i) EXPECT_EQ(r.quads[i].color, opaque(kBg));
}

TEST(ViewCellGlyphs, RealViewTilesBlocksAndJoinsBoxLines) {
  testing::ViewFixture f;
  // The cursor is hidden so that it covers no cell, and the red is never reset, so the box lines
  // are red as well as the blocks.
  f.feed("\x1b[?25l\x1b[38;2;255;0;0m█████\r\n┌─┐\r\n│ │\r\n└─┘");
  const Paint p = f.view->build_paint();
  const float cw = p.metrics.cell_width, ch = p.metrics.cell_height;
  const QImage img = f.view->grab().toImage();
  const QRgb red = qRgb(255, 0, 0);
  // Masks out the alpha byte, leaving the colour alone to compare.
  auto is_red = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF); };

  const int left = int(std::round(kPadX)), right = int(std::round(kPadX + 5 * cw));
  int seams = 0;
  for (int x = left; x < right; ++x)
    for (int y = int(kPadY); y < int(kPadY + ch); ++y) seams += !is_red(x, y);
  EXPECT_EQ(seams, 0) << "pixels of the block row not in the text colour";

  // The frame's left and right sides run unbroken from the corner row's middle to the bottom
  // corner's; its top and bottom from the left corner's middle to the right one's.
  auto column_of = [&](int col, int y) {
    // Looks one pixel beyond the cell, as its right edge may fall at a fraction. The first red
    // column is returned, or -1 when there is none.
    for (int x = int(kPadX + col * cw); x < int(kPadX + (col + 1) * cw) + 1; ++x)
      if (is_red(x, y)) return x;
    return -1;
  };
  // Rows count from 0, so 2.5 is the middle of the row holding the two │, away from the corners.
  const int mid2 = int(kPadY + 2.5f * ch);
  for (int col : {0, 2}) {
    SCOPED_TRACE(col);
    const int x = column_of(col, mid2);
    ASSERT_GE(x, 0);
    for (int y = int(kPadY + 1.5f * ch); y < int(kPadY + 3.5f * ch); ++y)
      EXPECT_TRUE(is_red(x, y)) << "gap at y " << y;
  }
  for (int row : {1, 3}) {
    SCOPED_TRACE(row);
    const int xm = int(kPadX + 1.5f * cw);
    int y = -1;
    // Keeps the last red pixel found down the middle of the ─, so a thicker stroke is followed
    // along its lowest row.
    for (int k = int(kPadY + row * ch); k < int(kPadY + (row + 1) * ch); ++k)
      if (is_red(xm, k)) y = k;
    ASSERT_GE(y, 0);
    for (int x = int(kPadX + 0.5f * cw) + 1; x < int(kPadX + 2.5f * cw); ++x)
      EXPECT_TRUE(is_red(x, y)) << "gap at x " << x;
  }
}

}  // namespace
}  // namespace tarnwick::terminal_view
