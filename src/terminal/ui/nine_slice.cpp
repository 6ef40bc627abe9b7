#include "terminal/ui/nine_slice.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QColor>
#include <QPainter>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui {
namespace {

// Logical pixels laid by one copy of a strip. A stretch of a single row or column would do it in
// one call, but goes through the painter's slow scaling path whenever the repainted region is
// more than one rectangle.
constexpr int kTile = 64;
constexpr auto kFormat = QImage::Format_ARGB32_Premultiplied;

QRgb pixel(const QImage& image, int x, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

void fill_with(QImage& image, QRgb premultiplied) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line, line + image.width(), premultiplied);
  }
}

}  // namespace

NineSlice::NineSlice(const QImage& image, int corner)
    : image_(image.convertToFormat(kFormat)), corner_(corner) {
  const int ratio = std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
  const int side = image_.width();
  const int mid = corner * ratio;
  across_ = QImage(kTile * ratio, side, kFormat);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(across_.scanLine(y));
    std::fill(line, line + across_.width(), pixel(image_, mid, y));
  }
  down_ = QImage(side, kTile * ratio, kFormat);
  for (int y = 0; y < down_.height(); ++y)
    std::memcpy(down_.scanLine(y), image_.constScanLine(mid), static_cast<std::size_t>(side) * 4);
  middle_pixel_ = pixel(image_, mid, mid);
  for (QImage* i : {&image_, &across_, &down_}) i->setDevicePixelRatio(ratio);
  // A QColor carries most middles exactly (every opaque one, any black); the rest are tiled.
  const QRgb plain = qUnpremultiply(middle_pixel_);
  if (qAlpha(middle_pixel_) == 0 || qPremultiply(plain) == middle_pixel_) {
    middle_color_ = QColor::fromRgba(plain);
    return;
  }
  middle_ = QImage(kTile * ratio, kTile * ratio, kFormat);
  fill_with(middle_, middle_pixel_);
  middle_.setDevicePixelRatio(ratio);
}

void NineSlice::lay(QPainter& p, const QRect& box) const {
  const int ratio = static_cast<int>(std::lround(image_.devicePixelRatio()));
  const int c = corner_, w = box.width(), h = box.height();
  const QPoint o = box.topLeft();
  const int far = (c + 1) * ratio;  // where the far corners start in the pieces
  const int x_cut[] = {0, c, w - c}, y_cut[] = {0, c, h - c};
  for (int i : {0, 2})
    for (int j : {0, 2})
      draw_in_bands(p, QRect(o + QPoint(x_cut[i], y_cut[j]), QSize(c, c)), image_,
                    QPoint(i ? far : 0, j ? far : 0));
  for (int x = c; x < w - c; x += kTile) {
    const int n = std::min(kTile, w - c - x);
    draw_in_bands(p, QRect(o + QPoint(x, 0), QSize(n, c)), across_, QPoint(0, 0));
    draw_in_bands(p, QRect(o + QPoint(x, h - c), QSize(n, c)), across_, QPoint(0, far));
  }
  for (int y = c; y < h - c; y += kTile) {
    const int n = std::min(kTile, h - c - y);
    draw_in_bands(p, QRect(o + QPoint(0, y), QSize(c, n)), down_, QPoint(0, 0));
    draw_in_bands(p, QRect(o + QPoint(w - c, y), QSize(c, n)), down_, QPoint(far, 0));
  }
  const QRect middle(o + QPoint(c, c), QSize(w - 2 * c, h - 2 * c));
  if (qAlpha(middle_pixel_) == 0 || middle.isEmpty()) return;
  if (middle_.isNull()) {
    fill_in_bands(p, middle, middle_color_);
    return;
  }
  for (int y = 0; y < middle.height(); y += kTile)
    for (int x = 0; x < middle.width(); x += kTile)
      draw_in_bands(
          p,
          QRect(middle.topLeft() + QPoint(x, y),
                QSize(std::min(kTile, middle.width() - x), std::min(kTile, middle.height() - y))),
          middle_, QPoint(0, 0));
}

}  // namespace tarnwick::ui
