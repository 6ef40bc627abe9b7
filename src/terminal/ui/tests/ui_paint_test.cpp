// Frames blended from kept pictures land as the drawn ones do, on any background, at any pixel
// ratio, translucent or not; a part of a frame repainted alone matches the same part painted whole.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui {
namespace {

// The image holds size * ratio real pixels but is painted in logical units. Its pattern varies
// across and down, so a misplaced or wrongly blended pixel cannot hide against a flat colour.
QImage background(QSize size, int ratio) {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 5) & 0xff, ((x + y) * 3) & 0xff));
  return image;
}

// Gives the widest gap in a single channel, alpha included, over all real pixels. Both images must
// have the same size, since the loops follow the first.
int largest_difference(const QImage& a, const QImage& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return most;
}

TEST(PaintFrame, KeptPicturesLandAsTheDrawingDoes) {
  const Color card = Color::rgb(0x1c1d21), line = Color::rgba(0xffffff1f);
  const Color tint = Color::rgba(0x3b82f680);
  struct Case {
    const char* name;
    QRectF at;
    Frame frame;
    int ratio;
  };
  // The rows cover the shapes where a kept picture could go wrong, such as a radius of 12 in a box
  // 14 high, where only 7 fits, and a box at 8.5, 8.25 that does not start on a whole pixel.
  const Case cases[] = {
      {"card", {16, 24, 480, 300}, {card, line, 12}, 1},
      {"card at twice the pixels", {16, 24, 480, 300}, {card, line, 12}, 2},
      {"translucent fill only", {3, 5, 120, 32}, {tint, std::nullopt, 6}, 1},
      {"border only", {10, 10, 96, 28}, {std::nullopt, line, 4}, 1},
      {"square corners", {0, 0, 64, 20}, {card, line, 0}, 1},
      {"radius larger than the box allows", {8, 8, 30, 14}, {tint, line, 12}, 1},
      {"one pixel high", {8, 8, 40, 1}, {card, std::nullopt, 6}, 1},
      {"off whole pixels: drawn as it is", {8.5, 8.25, 40, 20}, {card, line, 6}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage kept = background({520, 360}, c.ratio), drawn = kept;
    // Each round paints the frame onto a fresh copy of the background, while the reference is
    // drawn only in round 0; drawing it twice would blend the translucent colours twice.
    for (int round = 0; round < 2; ++round) {  // the second blends the picture the first made
      QImage into = kept;
      {
        QPainter p(&into);
        paint_frame(p, c.at, c.frame);
      }
      {
        QPainter p(&drawn);
        if (round == 0) paint_frame_drawn(p, c.at, c.frame);
      }
      // One step per channel is allowed for rounding when a translucent picture is blended instead
      // of drawn.
      EXPECT_LE(largest_difference(into, drawn), 1) << "round " << round;
    }
  }
}

TEST(PaintFrame, APartRepaintedMatchesTheWhole) {
  const Frame frame{Color::rgb(0x1c1d21), Color::rgba(0xffffff1f), 12};
  QImage whole = background({200, 120}, 1), part = whole;
  {
    QPainter p(&whole);
    paint_frame(p, QRectF(10, 10, 180, 100), frame);
  }
  // Columns 40 to 76 lie past the rounded corner, which ends at 22, so the strip crosses the fill
  // and the top and bottom borders. Both images take the same route here, so they must match
  // exactly, without the tolerance used above.
  const QRect clip(40, 0, 37, 120);
  {
    QPainter p(&part);
    p.setClipRect(clip);
    paint_frame(p, QRectF(10, 10, 180, 100), frame);
  }
  EXPECT_EQ(whole.copy(clip), part.copy(clip));
}

TEST(PaintInBands, LandsAsOneFillOrBlendDoes) {
  const QColor scrim(0, 0, 0, 120);
  // 180 by 260 real pixels at ratio 2 make 90 by 130 logical ones, so the picture is scaled down
  // on the ratio 1 target and lands pixel for pixel on the other.
  QImage picture(QSize(90, 130) * 2, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(2);
  picture.fill(QColor(200, 40, 40, 90));
  for (int ratio : {1, 2}) {
    SCOPED_TRACE(ratio);
    QImage one = background({300, 200}, ratio), bands = one;
    // A clip of several pieces per row, as a dialog's entry leaves it.
    const QRegion clip =
        QRegion(0, 0, 300, 200) - QRegion(40, 0, 10, 200) - QRegion(120, 0, 7, 200);
    for (QImage* into : {&one, &bands}) {
      QPainter p(into);
      p.setClipRegion(clip);
      if (into == &one) {
        p.fillRect(QRect(0, 3, 300, 190), scrim);
        p.drawImage(QPoint(30, 41), picture);
      } else {
        fill_in_bands(p, QRect(0, 3, 300, 190), scrim);
        draw_in_bands(p, QPoint(30, 41), picture);
      }
    }
    // Scrim and picture are both translucent, so bands that overlapped would blend twice and bands
    // that left a gap would show the background; exact equality rules out both.
    EXPECT_EQ(one, bands);
  }
}

}  // namespace
}  // namespace tarnwick::ui
