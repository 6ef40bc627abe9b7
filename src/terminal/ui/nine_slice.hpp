#pragma once

// A picture with round corners and straight sides, cut so it can be laid over a box of any size:
// the corners are copied, each edge repeats the picture's middle column or row, and the middle
// is one colour. Laid this way a box costs the same at every size and nothing is kept per size,
// which matters where a box changes size on every frame (a dialog entering).

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRgb>

class QPainter;

namespace tarnwick::ui {

class NineSlice {
 public:
  NineSlice() = default;
  // `image` is square, 2 × corner + 1 logical pixels on a side at its own whole device pixel
  // ratio; past `corner` from any side its rows and columns repeat.
  NineSlice(const QImage& image, int corner);

  // Blends the pieces over `box`, at least 2 × corner + 1 on each side, on whole pixels, each
  // piece as it lands.
  void lay(QPainter& p, const QRect& box) const;

 private:
  QImage image_;           // as given
  QImage across_;          // a strip of the middle column repeated, as high as the image
  QImage down_;            // a strip of the middle row repeated, as wide as the image
  QImage middle_;          // the middle pixel repeated, for a colour a QColor cannot carry exactly
  QColor middle_color_;    // the middle as a colour, where one carries it exactly
  QRgb middle_pixel_ = 0;  // premultiplied
  int corner_ = 0;
};

}  // namespace tarnwick::ui
