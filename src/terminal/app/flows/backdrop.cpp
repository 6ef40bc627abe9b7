/*
 * Turns the background settings into a key that can be compared, and a key into a finished
 * picture. `key_of` gives a path with a whole-pixel blur, or nothing when no picture is asked for.
 * `load` decodes that path, shrinks it, converts it and blurs it in memory, and `made_for` later
 * tells whether such a picture still fits a key. The functions share no state: what they need
 * comes in as arguments.
 */
#include "terminal/app/flows/backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "terminal/app/app_icon.hpp"

namespace tarnwick::app::backdrop {

namespace {

// One pass of a moving-average blur along rows (or columns), edges held at their last pixel.
void box_pass(QImage& img, int radius, bool rows) {
  const int w = img.width(), h = img.height();
  const int lines = rows ? h : w, len = rows ? w : h;
  const int window = 2 * radius + 1;
  // Each line is copied first, because `at` overwrites the image while the window still needs the
  // old pixels behind `i`.
  std::vector<QRgb> line(static_cast<std::size_t>(len));
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> QRgb& {
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(rows ? l : i));
      return row[rows ? i : l];
    };
    for (int i = 0; i < len; ++i) line[static_cast<std::size_t>(i)] = at(i);
    auto px = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, len - 1))]; };
    long a = 0, r = 0, g = 0, b = 0;
    for (int i = -radius; i <= radius; ++i) {
      const QRgb c = px(i);
      a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
    }
    // The sums slide: one pixel leaves and one enters, so the cost per pixel does not grow with
    // the radius. With radius 1 the values 0, 0, 9, 9 become 0, 3, 6, 9.
    for (int i = 0; i < len; ++i) {
      at(i) = qRgba(int(r / window), int(g / window), int(b / window), int(a / window));
      const QRgb out = px(i - radius), in = px(i + radius + 1);
      a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
      g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
    }
  }
}

}  // namespace

std::int32_t whole_blur(float blur) {
  // Written as a negation because every comparison with not-a-number is false.
  if (!(blur > 0)) return 0;
  const double rounded = std::round(static_cast<double>(blur));
  // Checked before the cast, since converting an out-of-range double to an integer is undefined.
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rounded);
}

std::optional<Key> key_of(const config::settings::Background& background) {
  if (background.kind != config::settings::BackgroundKind::Image || !background.image ||
      background.image->empty()) {
    return std::nullopt;
  }
  return Key{*background.image, whole_blur(background.blur)};
}

bool made_for(const ui::Backdrop& picture, const Key& key) {
  return picture.path == key.path && whole_blur(picture.blur) == key.blur;
}

base::Result<ui::Backdrop, std::string> load(const Key& key) {
  auto decoded = app_icon::decode_limited(key.path);
  if (!decoded) return base::err(decoded.error());
  QImage img = std::move(*decoded);
  // Only shrinks: 7680x4320 becomes 3840x2160, and the blur radius then counts in the kept pixels.
  if (std::max(img.width(), img.height()) > MAX_KEPT_SIDE) {
    img = img.scaled(MAX_KEPT_SIDE, MAX_KEPT_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // `box_pass` reads each pixel as a 32-bit `QRgb`; premultiplied colours keep transparent pixels
  // from tinting their neighbours.
  img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return base::err(std::string("the picture cannot be converted"));
  // Three box passes each way come close to a Gaussian of that radius.
  const int radius = std::min<std::int32_t>(key.blur, std::max(img.width(), img.height()));
  if (radius > 0) {
    for (int pass = 0; pass < 3; ++pass) {
      box_pass(img, radius, true);
      box_pass(img, radius, false);
    }
  }
  ui::Backdrop out;
  out.path = key.path;
  out.blur = static_cast<float>(key.blur);
  out.size = img.size();
  out.image = std::move(img);
  return out;
}

}  // namespace tarnwick::app::backdrop
