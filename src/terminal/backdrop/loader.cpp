#include "terminal/backdrop/loader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/picture.hpp"
#include "terminal/backdrop/decode.hpp"

namespace tarnwick::backdrop {

std::uint32_t whole_blur(float blur) {
  if (!(blur > 0)) return 0;
  const double rounded = std::round(static_cast<double>(blur));
  if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(rounded);
}

std::optional<Key> key_of(const config::settings::Background& background) {
  if (background.kind != config::settings::BackgroundKind::Image || !background.image ||
      background.image->empty()) {
    return std::nullopt;
  }
  return Key{*background.image, whole_blur(background.blur)};
}

bool made_for(const Loaded& picture, const Key& key) {
  return picture.path == key.path && picture.blur == key.blur;
}

std::pair<int, int> kept_size(int width, int height) {
  if (std::max(width, height) <= MAX_SIDE) return {width, height};
  const double r = std::min(double(MAX_SIDE) / width, double(MAX_SIDE) / height);
  return {std::max(1, static_cast<int>(std::lround(width * r))),
          std::max(1, static_cast<int>(std::lround(height * r)))};
}

float sigma_for(std::uint32_t blur, int kept_longest, int longest) {
  float scale = static_cast<float>(kept_longest) / static_cast<float>(std::max(longest, 1));
  scale = std::max(scale, 0.25f);
  return std::max(static_cast<float>(blur) * scale, 0.5f);
}

base::Result<Loaded, std::string> load(const std::filesystem::path& path, std::uint32_t blur) {
  // No side limit of its own: a panorama is shrunk like any picture; the decoder's allocation
  // limit stops what would not fit in memory.
  Limits limits;
  limits.max_side = 0;
  auto decoded = decode_limited(path, limits);
  if (!decoded) return base::err(decoded.error());
  const int width = decoded->image.width(), height = decoded->image.height();

  picture::Rgba px(width, height);
  for (int y = 0; y < height; ++y)
    std::copy_n(decoded->image.constScanLine(y), static_cast<std::size_t>(width) * 4, px.at(0, y));
  decoded->image = QImage();
  const auto [w, h] = kept_size(width, height);
  if (w != width || h != height) px = picture::resize(px, w, h, picture::Filter::Triangle);
  if (blur > 0 && w > 0 && h > 0)
    picture::gaussian_blur(px, sigma_for(blur, std::max(w, h), std::max(width, height)));

  Loaded out;
  out.average = theme::Color{picture::mean_color(px)};
  picture::swap_red_blue(px);
  // Qt paints opaque and premultiplied pictures without converting them on every frame: a
  // picture with no see-through pixel is marked opaque, any other is premultiplied in place.
  bool opaque = true;
  for (std::size_t i = 3; i < px.pixels.size() && opaque; i += 4) opaque = px.pixels[i] == 0xFF;
  if (!opaque) {
    for (std::size_t i = 0; i + 3 < px.pixels.size(); i += 4) {
      const unsigned a = px.pixels[i + 3];
      for (std::size_t c = 0; c < 3; ++c)
        px.pixels[i + c] = static_cast<std::uint8_t>((px.pixels[i + c] * a + 127) / 255);
    }
  }
  // The buffer goes to the picture as it is: it lives as long as the last copy of the picture.
  auto* held = new std::vector<std::uint8_t>(std::move(px.pixels));
  out.image = QImage(
      held->data(), w, h, static_cast<qsizetype>(w) * 4,
      opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied,
      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, held);
  out.path = path;
  out.blur = blur;
  out.size = QSize(w, h);
  out.bytes = decoded->bytes;
  out.width = static_cast<std::uint32_t>(width);
  out.height = static_cast<std::uint32_t>(height);
  return out;
}

}  // namespace tarnwick::backdrop
