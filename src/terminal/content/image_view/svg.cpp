#include "terminal/content/image_view/svg.hpp"

#include <QBuffer>

namespace tarnwick::content::image_view {

namespace {

QByteArray png_of(const QImage& img) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!img.save(&buffer, "PNG")) return {};
  return encoded;
}

}  // namespace

base::Result<Drawn, picture::svg::Error> draw_svg(std::string_view svg,
                                                  const std::atomic<bool>* cancel) {
  picture::svg::Options options;
  options.cancel = cancel;
  auto rgba = picture::svg::render(svg, options);
  if (!rgba) return base::err(rgba.error());
  // The picture owns the renderer's buffer: no copy of the pixels is made.
  auto* held = new std::vector<std::uint8_t>(std::move(rgba->pixels));
  Drawn out;
  out.picture = QImage(
      held->data(), rgba->width, rgba->height, qsizetype(rgba->width) * 4, QImage::Format_RGBA8888,
      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, held);
  // The toolbar gives the size of the drawing as a PNG picture.
  out.png_bytes = std::size_t(png_of(out.picture).size());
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
