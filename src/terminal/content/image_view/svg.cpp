/*
 * Renders SVG text to a QImage laid over the renderer's own RGBA buffer and, for callers wanting a
 * file, encodes that image as PNG in memory, where any failure becomes an empty result without its
 * reason.
 */
#include "terminal/content/image_view/svg.hpp"

#include <QBuffer>

#include "picture/svg_apart.hpp"

namespace tarnwick::content::image_view {

namespace {

QByteArray png_of(const QImage& img) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // A failed encode gives an empty array, which svg_to_png turns into nullopt.
  if (!img.save(&buffer, "PNG")) return {};
  return encoded;
}

}  // namespace

base::Result<Drawn, picture::svg::Error> draw_svg(std::string_view svg,
                                                  const std::atomic<bool>* cancel,
                                                  std::uint64_t inner_pixels) {
  picture::svg::Options options;
  // Only the pointer is passed on, so the flag must outlive this call.
  options.cancel = cancel;
  options.inner_pixels = inner_pixels;
  auto rgba = picture::svg::render_apart(svg, options);
  if (!rgba) return base::err(rgba.error());
  // The picture owns the renderer's buffer: no copy of the pixels is made.
  auto* held = new std::vector<std::uint8_t>(std::move(rgba->pixels));
  Drawn out;
  // Rows are packed at four bytes a pixel, so 100 px take 400 bytes. QImage runs the deleter when
  // its last copy sharing the buffer goes.
  out.picture = QImage(
      held->data(), rgba->width, rgba->height, qsizetype(rgba->width) * 4, QImage::Format_RGBA8888,
      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, held);
  return out;
}

std::optional<Png> svg_to_png(std::string_view svg) {
  auto drawn = draw_svg(svg);
  if (!drawn) return std::nullopt;
  const QByteArray encoded = png_of(drawn->picture);
  if (encoded.isEmpty()) return std::nullopt;
  Png png;
  png.width = std::uint32_t(drawn->picture.width());
  png.height = std::uint32_t(drawn->picture.height());
  png.bytes.assign(encoded.constData(), std::size_t(encoded.size()));
  return png;
}

}  // namespace tarnwick::content::image_view
