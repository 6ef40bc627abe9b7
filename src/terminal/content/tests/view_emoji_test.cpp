// Colour emoji: the fallback finds a colour face for them, the painter marks their glyphs, and
// the pixels on their two cells carry colour, not the grey or the foreground of plain text.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "terminal/fonts/text_system.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

// A colour face that covers U+1F600, or none on a machine without one.
std::optional<fonts::FaceFile> colour_emoji_face() {
  auto& ts = fonts::TextSystem::shared();
  auto line = ts.shape("\xF0\x9F\x98\x80", fonts::FontDesc{"JetBrains Mono"}, 16);
  if (line.glyphs.empty() || !line.glyphs[0].emoji) return std::nullopt;
  return ts.file_of(line.glyphs[0].face);
}

// Pixels whose channels differ widely: neither grey nor any shade of one ink colour on black.
bool colourful(QRgb p, QRgb ink) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  const int spread = std::max({r, g, b}) - std::min({r, g, b});
  if (spread < 60) return false;
  // A shade of the ink keeps its channel ratios; compare hue loosely.
  const QColor a = QColor(p).toHsv(), i = QColor(ink).toHsv();
  return i.hsvHue() < 0 || std::abs(a.hsvHue() - i.hsvHue()) > 20;
}

// The view's frame, painted into a recording.
testing::Recorder painted(testing::ViewFixture& f, const Paint& p) {
  testing::Recorder r;
  paint_frame({0, 0, float(f.view->width()), float(f.view->height())}, p, r,
              fonts::TextSystem::shared());
  return r;
}

// Pixels inside cell column `col` of row 0, a pixel in from its sides, that `counts`.
template <class Counts>
int pixels_in(const QImage& img, int col, float cw, float ch, Counts counts) {
  int n = 0;
  for (int x = int(kPadX + col * cw) + 1; x < int(kPadX + (col + 1) * cw) - 1; ++x)
    for (int y = int(kPadY); y < int(kPadY + ch); ++y) n += counts(img.pixel(x, y));
  return n;
}

TEST(ViewEmoji, FallbackFindsAColourFaceForEmojiAndVs16Sequences) {
  if (!colour_emoji_face())
    GTEST_SKIP() << "no colour emoji font installed (fonts-noto-color-emoji)";
  auto& ts = fonts::TextSystem::shared();
  const fonts::FontDesc mono{"JetBrains Mono"};
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"grinning face", "\xF0\x9F\x98\x80"},
      {"red heart with VS16", "\xE2\x9D\xA4\xEF\xB8\x8F"},
      {"thumbs up with skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
      {"family joined by ZWJ",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F"
       "\x91\xA7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = ts.shape(c.text, mono, 16);
    ASSERT_FALSE(line.glyphs.empty());
    for (const auto& g : line.glyphs) {
      EXPECT_TRUE(g.emoji);
      auto file = ts.file_of(g.face);
      ASSERT_TRUE(file);
      EXPECT_TRUE(file->color) << file->family;
    }
    // One picture, not a row of pieces: the sequence shapes to one glyph.
    EXPECT_EQ(line.glyphs.size(), 1u);
  }
  // Plain text beside it stays in the terminal face.
  auto line = ts.shape(
      "a\xF0\x9F\x98\x80"
      "b",
      mono, 16);
  ASSERT_EQ(line.glyphs.size(), 3u);
  EXPECT_FALSE(line.glyphs[0].emoji);
  EXPECT_TRUE(line.glyphs[1].emoji);
  EXPECT_FALSE(line.glyphs[2].emoji);
}

TEST(ViewEmoji, PaintedInColourOnTwoCells) {
  if (!colour_emoji_face())
    GTEST_SKIP() << "no colour emoji font installed (fonts-noto-color-emoji)";
  TerminalOptions o;
  o.program_colors = false;
  testing::ViewFixture f(o);
  // Emoji at columns 0-1 and (after a blank) 3-4, then a plain letter in the foreground.
  f.feed("\x1b[?25l\xF0\x9F\x98\x80 \xF0\x9F\x9A\x80|");
  const auto& row = f.view->terminal().frame().rows[0];
  ASSERT_EQ(row[0].width, vt::CellWidth::Wide);
  ASSERT_EQ(row[1].width, vt::CellWidth::SpacerTail);
  ASSERT_EQ(row[3].width, vt::CellWidth::Wide);
  ASSERT_EQ(row[5].text, "|");

  Paint p = f.view->build_paint();
  const float cw = p.metrics.cell_width, ch = p.metrics.cell_height;
  const testing::Recorder r = painted(f, p);
  std::vector<PlacedGlyph> emoji;
  for (const auto& run : r.runs)
    for (const auto& g : run.glyphs)
      if (g.emoji) emoji.push_back(g);
  ASSERT_EQ(emoji.size(), 2u);
  EXPECT_GE(emoji[0].x, kPadX - 0.01f);
  EXPECT_LT(emoji[0].x, kPadX + cw) << "the first emoji starts in its first cell";
  EXPECT_GE(emoji[1].x, kPadX + 3 * cw - 0.01f);
  EXPECT_LT(emoji[1].x, kPadX + 4 * cw);

  QImage img = f.view->grab().toImage();
  const QRgb fg = qRgb(theme::TARNWICK_DARK.foreground.r(), theme::TARNWICK_DARK.foreground.g(),
                       theme::TARNWICK_DARK.foreground.b());
  // Count coloured pixels per cell column of row 0; nothing may leak past a pair of cells.
  auto colour_in = [&](int col) {
    int n = 0;
    for (int x = int(kPadX + col * cw) + 1; x < int(kPadX + (col + 1) * cw) - 1; ++x)
      for (int y = int(kPadY); y < int(kPadY + ch); ++y) n += colourful(img.pixel(x, y), fg);
    return n;
  };
  for (int c : {0, 1, 3, 4}) EXPECT_GT(colour_in(c), 8) << "column " << c;
  for (int c : {2, 5, 6}) EXPECT_EQ(colour_in(c), 0) << "column " << c;
  // The picture fills the height of its cells rather than a sliver of them.
  int top = -1, bottom = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = int(kPadX); x < int(kPadX + 2 * cw); ++x)
      if (colourful(img.pixel(x, y), fg)) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GE(top, 0);
  EXPECT_GE(top, int(kPadY) - 1);
  EXPECT_LE(bottom, int(kPadY + ch));
  EXPECT_GT(bottom - top, int(ch * 0.5f));
}

// Coloured pixels inside cell column `col` of row 0.
int colour_in(const QImage& img, int col, float cw, float ch) {
  const QRgb fg = qRgb(theme::TARNWICK_DARK.foreground.r(), theme::TARNWICK_DARK.foreground.g(),
                       theme::TARNWICK_DARK.foreground.b());
  return pixels_in(img, col, cw, ch, [fg](QRgb p) { return colourful(p, fg); });
}

// An emoji made by variation selector 16 takes the cells the engine gives the whole grapheme:
// one by the widths programs count with, two in grapheme mode. The cursor moves that far, and
// the picture stays inside those cells, so the character after it is not drawn over.
TEST(ViewEmoji, Vs16SequencesAreDrawnInTheCellsTheEngineGivesThem) {
  if (!colour_emoji_face())
    GTEST_SKIP() << "no colour emoji font installed (fonts-noto-color-emoji)";
  struct Case {
    const char* name;
    std::string modes;
    std::string emoji;
    int cells;
  } cases[] = {
      {"warning sign", "", "\xE2\x9A\xA0\xEF\xB8\x8F", 1},
      {"red heart", "", "\xE2\x9D\xA4\xEF\xB8\x8F", 1},
      {"warning sign in grapheme mode", "\x1b[?2027h", "\xE2\x9A\xA0\xEF\xB8\x8F", 2},
      {"red heart in grapheme mode", "\x1b[?2027h", "\xE2\x9D\xA4\xEF\xB8\x8F", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions o;
    o.program_colors = false;
    testing::ViewFixture f(o);
    f.feed("\x1b[?25l" + c.modes + c.emoji + "|");
    const auto& frame = f.view->terminal().frame();
    const auto& row = frame.rows[0];
    ASSERT_GT(row.size(), 3u);
    EXPECT_EQ(row[0].text, c.emoji);
    EXPECT_EQ(row[0].width, c.cells == 2 ? vt::CellWidth::Wide : vt::CellWidth::Narrow);
    if (c.cells == 2) EXPECT_EQ(row[1].width, vt::CellWidth::SpacerTail);
    EXPECT_EQ(row[c.cells].text, "|");
    EXPECT_EQ(frame.cursor_x, c.cells + 1);

    Paint p = f.view->build_paint();
    const float cw = p.metrics.cell_width, ch = p.metrics.cell_height;
    const testing::Recorder r = painted(f, p);
    int pictures = 0;
    for (const auto& run : r.runs)
      for (const auto& g : run.glyphs) {
        if (!g.emoji) continue;
        ++pictures;
        EXPECT_GE(g.x, kPadX - 0.01f);
        EXPECT_LE(g.x + run.size, kPadX + c.cells * cw + 0.01f) << "drawn no wider than its cells";
      }
    EXPECT_EQ(pictures, 1);

    QImage img = f.view->grab().toImage();
    for (int col = 0; col < c.cells; ++col) EXPECT_GT(colour_in(img, col, cw, ch), 4) << col;
    EXPECT_EQ(colour_in(img, c.cells, cw, ch), 0) << "the bar's cell holds no colour";
  }
}

// Pixels inside cell column `col` of row 0 that stand out from the dark background, in any
// colour: some pictures (the family) are drawn in greys.
int ink_in(const QImage& img, int col, float cw, float ch) {
  return pixels_in(img, col, cw, ch, [](QRgb p) { return qGray(p) > 80; });
}

// A sequence the font draws as one picture takes the cells the engine gives it: by the widths
// programs count with each picture joined into it keeps its own cells (the family is three
// people in six cells), in grapheme mode the whole sequence takes two. Either way every cell it
// took shows colour, with no gap before the character after it.
TEST(ViewEmoji, JoinedSequencesFillTheCellsTheEngineGivesThem) {
  if (!colour_emoji_face())
    GTEST_SKIP() << "no colour emoji font installed (fonts-noto-color-emoji)";
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  const std::string thumb_tone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
  struct Case {
    const char* name;
    std::string modes;
    std::string emoji;
    int cells;
    int pictures;
  } cases[] = {
      {"family", "", family, 6, 3},
      {"family in grapheme mode", "\x1b[?2027h", family, 2, 1},
      {"skin tone", "", thumb_tone, 4, 2},
      {"skin tone in grapheme mode", "\x1b[?2027h", thumb_tone, 2, 1},
      // Not held back: a flag of two one-cell letters is one picture in their two cells.
      {"flag", "", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions o;
    o.program_colors = false;
    testing::ViewFixture f(o);
    f.feed("\x1b[?25l" + c.modes + c.emoji + "|");
    const auto& frame = f.view->terminal().frame();
    ASSERT_EQ(frame.cursor_x, c.cells + 1) << "the engine's cells";
    ASSERT_EQ(frame.rows[0][c.cells].text, "|");

    Paint p = f.view->build_paint();
    const float cw = p.metrics.cell_width, ch = p.metrics.cell_height;
    const testing::Recorder r = painted(f, p);
    // A joiner shaped with the picture before it gives an empty glyph in that picture's cells:
    // pictures are told apart by the cell they start in.
    std::set<int> pictures;
    for (const auto& run : r.runs)
      for (const auto& g : run.glyphs) {
        if (!g.emoji) continue;
        pictures.insert(int((g.x - kPadX + 0.01f) / cw));
        EXPECT_GE(g.x, kPadX - 0.01f);
        EXPECT_LE(g.x + run.size, kPadX + c.cells * cw + 0.01f) << "inside its cells";
      }
    EXPECT_EQ(pictures.size(), size_t(c.pictures));

    QImage img = f.view->grab().toImage();
    for (int col = 0; col < c.cells; ++col)
      EXPECT_GT(ink_in(img, col, cw, ch), 4) << "column " << col << " is not a gap";
    EXPECT_EQ(colour_in(img, c.cells, cw, ch), 0) << "the bar's cell holds no colour";
  }
}

}  // namespace
}  // namespace tarnwick::terminal_view
