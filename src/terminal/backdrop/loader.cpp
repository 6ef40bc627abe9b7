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
  // decoder's allocation limit stop what would not fit in memory.
  Limits limits;
  limits.max_side = 0;
  limits.max_pixels = MAX_PIXELS;
  auto decoded = decode_as_stored(path, limits);
  if (!decoded) return base::err(decoded.error());
  // Qt keeps a pixel of its 32-bit formats as one 0xAARRGGBB word: blue, green, red and alpha
  // bytes here, the order the windows draw. The pixels are worked on in that order where the
  // decoder left them; only the mean colour needs to know which byte is which.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pictures are read as blue-first bytes");
  QImage img = std::move(decoded->image);
  if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32) {
    // Palettes, grey, 16 bits a channel, premultiplied: straight alpha, as the blur wants it.
    img = img.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return base::err(Failure(Failure::Kind::TooLarge, {}, MAX_PIXELS));
  }
  const bool opaque_source = img.format() == QImage::Format_RGB32;
  const int width = img.width(), height = img.height();
  const auto [w, h] = kept_size(width, height);

  // Shrunk into a buffer of its own, or kept in the decoder's.
  std::vector<std::uint8_t>* held = nullptr;
  picture::Span px;
  if (w != width || h != height) {
    picture::Rgba shrunk = picture::resize(picture::View{img.constBits(), width, height}, w, h,
                                           picture::Filter::Triangle);
    img = QImage();
    held = new std::vector<std::uint8_t>(std::move(shrunk.pixels));
    px = picture::Span{held->data(), w, h};
  } else {
    px = picture::Span{img.bits(), w, h};
  }
  if (blur > 0 && w > 0 && h > 0)
    picture::gaussian_blur(px, sigma_for(blur, std::max(w, h), std::max(width, height)));

  Loaded out;
  out.average = theme::Color{red_first(picture::mean_color(px))};
  // A picture with no see-through pixel is drawn as opaque; any other premultiplied in place.
  const bool opaque = opaque_source || all_opaque(px);
  if (!opaque) premultiply(px);
  const auto format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
  if (held) {
    // The buffer goes to the picture as it is: it lives as long as the last copy of the picture.
    out.image = QImage(
        held->data(), w, h, static_cast<qsizetype>(w) * 4, format,
        [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, held);
  } else {
    img.reinterpretAsFormat(format);
    out.image = std::move(img);
  }
  out.path = path;
  out.blur = blur;
  out.size = QSize(w, h);
  out.bytes = decoded->bytes;
  out.width = static_cast<std::uint32_t>(width);
  out.height = static_cast<std::uint32_t>(height);
  return out;
}

}  // namespace tarnwick::backdrop
