/*
 * Copies pixels row by row between a QImage and the pixel module's buffer, into new storage each
 * way.
 */
#include "terminal/backdrop/pixels.hpp"

#include <algorithm>

namespace tarnwick::backdrop {

picture::Rgba to_rgba(const QImage& image) {
  const QImage rgba = image.format() == QImage::Format_RGBA8888
                          ? image
                          : image.convertToFormat(QImage::Format_RGBA8888);
  picture::Rgba out(rgba.width(), rgba.height());
  // A QImage's stride may exceed width * 4, so each row is located separately.
  for (int y = 0; y < rgba.height(); ++y)
    std::copy_n(rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4, out.at(0, y));
  return out;
}

QImage to_image(const picture::Rgba& pixels) {
  QImage out(pixels.width, pixels.height, QImage::Format_RGBA8888);
  // Qt gives a null image for a zero side or a failed allocation; the caller receives it as is.
  if (out.isNull()) return out;
  for (int y = 0; y < pixels.height; ++y)
    std::copy_n(pixels.at(0, y), static_cast<std::size_t>(pixels.width) * 4, out.scanLine(y));
  return out;
}

}  // namespace tarnwick::backdrop
