#include "terminal/backdrop/loader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/picture.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/backdrop/picture_apart.hpp"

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

namespace {

// The mean of bytes in blue, green, red order, as 0xRRGGBBFF.
std::uint32_t red_first(std::uint32_t bgr) {
  const std::uint32_t b = bgr >> 24, g = (bgr >> 16) & 0xFF, r = (bgr >> 8) & 0xFF;
  return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

bool all_opaque(picture::View px) {
  const std::size_t n = static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height);
  for (std::size_t i = 0; i < n; ++i)
    if (px.data[i * 4 + 3] != 0xFF) return false;
  return true;
}

// Qt paints premultiplied pictures without converting them on every frame.
void premultiply(picture::Span px) {
  const std::size_t n = static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* p = px.data + i * 4;
    const unsigned a = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
  }
}

}  // namespace

base::Result<Loaded, Failure> load(const std::filesystem::path& path, std::uint32_t blur) {
  // No side limit of its own: a panorama is shrunk like any picture; a count of pixels and the
  // decoder's allocation limit stop what would not fit in memory. The helper hands it back
  // shrunk to the size it is kept at.
  Ask ask;
  ask.limits.max_side = 0;
  ask.limits.max_pixels = MAX_PIXELS;
  ask.largest = MAX_SIDE;
  auto read = read_file(path, ask.limits);
  if (!read) return base::err(read.error());
  auto made = decode_apart(read->bytes, ask, read->format);
  if (!made) return base::err(made.error());
  const std::uint64_t file_bytes = read->bytes.size();
  read->bytes = std::string();
  // Qt keeps a pixel of its 32-bit formats as one 0xAARRGGBB word: blue, green, red and alpha
  // bytes here, the order the windows draw. The helper's red-first rows are turned around in
  // place; only the mean colour needs to know which byte is which.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pictures are read as blue-first bytes");
  QImage img = std::move(made->image);
  const int width = made->declared.width(), height = made->declared.height();
  const int w = img.width(), h = img.height();
  picture::Span px{img.bits(), w, h};
  for (std::size_t i = 0, n = std::size_t(w) * std::size_t(h); i < n; ++i)
    std::swap(px.data[i * 4], px.data[i * 4 + 2]);
  if (blur > 0 && w > 0 && h > 0)
    picture::gaussian_blur(px, sigma_for(blur, std::max(w, h), std::max(width, height)));

  Loaded out;
  out.average = theme::Color{red_first(picture::mean_color(px))};
  // A picture with no see-through pixel is drawn as opaque; any other premultiplied in place.
  const bool opaque = all_opaque(px);
  if (!opaque) premultiply(px);
  img.reinterpretAsFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  out.image = std::move(img);
  out.path = path;
  out.blur = blur;
  out.size = QSize(w, h);
  out.bytes = file_bytes;
  out.width = static_cast<std::uint32_t>(width);
  out.height = static_cast<std::uint32_t>(height);
  return out;
}

}  // namespace tarnwick::backdrop
