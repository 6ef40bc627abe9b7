// The helper process the program decodes raster pictures from outside in
// (terminal/backdrop/picture_apart.hpp): the file's bytes on standard input, the picture's
// straight RGBA rows on standard output, shrunk to the longest side asked for, with the size
// the picture has; or the reason it has none, with the size its header declares where it
// declares one. Either way the detail starts with that size: "width height".

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "picture/apart.hpp"
#include "picture/apart_wire.hpp"
#include "picture/header.hpp"
#include "picture/picture.hpp"
#include "terminal/backdrop/decode.hpp"

namespace {

using tarnwick::backdrop::Failure;
namespace apart = tarnwick::picture::apart;

std::uint64_t number(std::string_view text) {
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + std::uint64_t(c - '0');
  }
  return v;
}

// libjpeg says why it gave up only through Qt's message handler: "Insufficient memory" is the
// helper's memory limit, not a broken picture.
bool out_of_memory = false;
void heard(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message.contains(QLatin1String("nsufficient memory"))) out_of_memory = true;
}

// What the header declares, read before any decoder is given the bytes: "0 0" when it says
// nothing.
std::string declared = "0 0";

int refuse(const Failure& f) {
  const std::uint64_t count = f.pixels ? f.pixels : f.number;
  const std::string detail = f.detail.empty() ? declared : declared + " " + f.detail;
  return apart::answer_error(std::uint32_t(f.reason) + 1, detail, std::uint32_t(count >> 32),
                             std::uint32_t(count & 0xFFFFFFFFu))
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QByteArray format;
  tarnwick::backdrop::Limits limits;
  std::uint64_t memory_mib = 1024, seconds = 0;
  int largest = 8192;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a(argv[i]);
    const auto eq = a.find('=');
    if (eq == std::string_view::npos) return 2;
    const auto key = a.substr(0, eq), value = a.substr(eq + 1);
    const std::uint64_t v = number(value);
    if (key == "format")
      format = QByteArray(value.data(), qsizetype(value.size()));
    else if (key == "side")
      limits.max_side = int(std::min<std::uint64_t>(v, 1u << 30));
    else if (key == "pixels")
      limits.max_pixels = v;
    else if (key == "allocation" && v > 0)
      limits.allocation_mb = int(std::min<std::uint64_t>(v, 1u << 20));
    else if (key == "largest" && v > 0)
      largest = int(std::min<std::uint64_t>(v, 1u << 16));
    else if (key == "memory" && v > 0)
      memory_mib = v;
    else if (key == "seconds")
      seconds = v;
  }
  apart::limit_self(memory_mib, seconds);
  qInstallMessageHandler(heard);

  std::string bytes;
  if (!apart::read_input(bytes, apart::wire::kLongestInput)) return 3;
  if (auto size = tarnwick::picture::declared_size(bytes, format.toStdString()))
    declared = std::to_string(size->width) + " " + std::to_string(size->height);
  const Failure memory(Failure::Reason::MemoryLimit, {}, memory_mib);
  try {
    auto decoded = tarnwick::backdrop::decode_bytes(bytes, format, limits);
    if (!decoded) return refuse(out_of_memory ? memory : decoded.error());
    bytes = std::string();
    QImage img = std::move(*decoded);
    const int w = img.width(), h = img.height();
    // Four bytes a pixel in blue, green, red, alpha order: what the shrinking reads in place.
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32) {
      img = img.convertToFormat(QImage::Format_ARGB32);
      if (img.isNull()) return refuse(memory);
    }
    int kw = w, kh = h;
    if (std::max(w, h) > largest) {
      const double r = double(largest) / std::max(w, h);
      kw = std::clamp(int(w * r + 0.5), 1, largest);
      kh = std::clamp(int(h * r + 0.5), 1, largest);
    }
    const std::string size = std::to_string(w) + " " + std::to_string(h);
    if (kw == w && kh == h) {
      // Red and blue change places where the decoder left them: no second copy of the picture.
      img.rgbSwap();
      return apart::answer_picture(std::uint32_t(w), std::uint32_t(h), size, img.constBits()) ? 0
                                                                                              : 1;
    }
    tarnwick::picture::Rgba out =
        tarnwick::picture::resize(tarnwick::picture::View{img.constBits(), w, h}, kw, kh,
                                  tarnwick::picture::Filter::Triangle);
    img = QImage();
    tarnwick::picture::swap_red_blue(out);
    return apart::answer_picture(std::uint32_t(kw), std::uint32_t(kh), size, out.pixels.data()) ? 0
                                                                                                : 1;
  } catch (const std::bad_alloc&) {
    return refuse(memory);
  }
}
