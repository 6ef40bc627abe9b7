// What drawing a picture from a server costs, by hand, best of nine runs:
//  - time to the first pixels of a small SVG drawn in this process and in the helper process
//    (the helper's start, librsvg's loading and the pixels' way back);
//  - time to the first pixels of a small PNG decoded in this process and in the raster helper;
//  - decoding large and hostile raster pictures with the viewer's limits, in this process and
//    in the helper: the time and the peak resident memory each adds to this process.

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "../common/best_of.hpp"
#include "picture/svg.hpp"
#include "picture/svg_apart.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/backdrop/picture_apart.hpp"
#include "terminal/content/image_view/image_tab.hpp"
#include "testing/hostile_jpeg.hpp"
#include "testing/hostile_svg.hpp"

namespace tarnwick {
namespace {

long peak_kb(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}

// A GIF whose screen is side × side with a single pixel drawn on it: 40 bytes.
std::string one_pixel_gif(std::uint16_t side) {
  std::string gif = "GIF89a";
  gif += char(side & 0xFF);
  gif += char(side >> 8);
  gif += char(side & 0xFF);
  gif += char(side >> 8);
  gif += std::string("\x80\0\0\0\0\0\xff\xff\xff", 9);  // two colours
  gif += std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x4c\x01\0\x3b", 16);
  return gif;
}

std::string encoded(const QImage& img, const char* format) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, format);
  return out.toStdString();
}

void svg_start() {
  const std::string small = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                            R"(<circle cx="32" cy="32" r="30" fill="#3a6"/></svg>)";
  // librsvg and fontconfig loaded once, as in a running program.
  if (!picture::svg::render(small)) throw std::runtime_error("not drawn here");
  auto here = bench::best_of(9, {}, [&] {
    if (!picture::svg::render(small)) throw std::runtime_error("not drawn here");
  });
  auto apart = bench::best_of(9, {}, [&] {
    if (!picture::svg::render_apart(small, {})) throw std::runtime_error("not drawn apart");
  });
  std::printf("64x64 SVG, first pixels: in this process %.2f ms, in the helper %.2f ms  load %s\n",
              here.seconds * 1e3, apart.seconds * 1e3, apart.load.c_str());
  const std::string large = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096">)"
                            R"(<rect width="4096" height="4096" fill="#00f"/></svg>)";
  here = bench::best_of(5, {}, [&] {
    if (!picture::svg::render(large)) throw std::runtime_error("not drawn here");
  });
  apart = bench::best_of(5, {}, [&] {
    if (!picture::svg::render_apart(large, {})) throw std::runtime_error("not drawn apart");
  });
  std::printf("4096x4096 SVG:           in this process %.2f ms, in the helper %.2f ms\n",
              here.seconds * 1e3, apart.seconds * 1e3);
}

// `here_too` false: only in the helper (in this process the picture takes minutes).
void raster(const char* what, const std::string& bytes, bool here_too = true) {
  backdrop::Ask ask;
  ask.limits.max_side = 0;
  ask.limits.max_pixels = content::image_view::kLargestPixels;
  ask.limits.allocation_mb = content::image_view::kDecodeLimitMiB;
  for (bool apart : {false, true}) {
    if (!apart && !here_too) continue;
    std::string outcome;
    long grown = 0;
    auto best = bench::best_of(
        3, [] { peak_kb(true); },
        [&] {
          const long before = peak_kb(false);
          std::string got;
          if (apart) {
            auto img = backdrop::decode_apart(bytes, ask);
            got =
                img ? std::to_string(img->image.width()) + "x" + std::to_string(img->image.height())
                    : "refused: " + img.error().line();
          } else {
            auto img = backdrop::decode_bytes(bytes, ask.limits);
            got = img ? std::to_string(img->width()) + "x" + std::to_string(img->height())
                      : "refused: " + img.error().line();
          }
          grown = std::max(grown, peak_kb(false) - before);
          outcome = got;
        });
    std::printf("%-44s %-7s %8zu bytes  %8.1f ms  peak +%6ld MB  %s\n", what,
                apart ? "helper" : "here", bytes.size(), best.seconds * 1e3, grown / 1024,
                outcome.substr(0, 70).c_str());
  }
}

void rasters() {
  QImage photo(8192, 8192, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x)
      row[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, ((x * y) >> 8) & 0xFF);
  }
  raster("PNG 8192x8192", encoded(photo, "PNG"));
  raster("JPEG 8192x8192", encoded(photo, "JPEG"));
  raster("WebP 8192x8192", encoded(photo.scaled(8000, 8000), "WEBP"));
  raster("PNG 30000x30000, one-bit grey (bomb)",
         testing::hostile_svg::zero_png(30000, 1, 0, 30000));
  raster("PNG 11585x11585 RGBA zeros (at the limit)",
         testing::hostile_svg::zero_png(11585, 8, 6, 11585));
  raster("PNG 11585x11585 RGBA, cut after 10 rows",
         testing::hostile_svg::zero_png(11585, 8, 6, 10));
  raster("GIF of one pixel on a 65535x65535 screen", one_pixel_gif(65535));
  raster("GIF of one pixel on a 11585x11585 screen", one_pixel_gif(11585));
  raster("PNG 64x64", encoded(photo.scaled(64, 64), "PNG"));
  raster("JPEG 1024x1024, 100,000 empty scans",
         testing::hostile_jpeg::progressive(1024, 1024, 1, 100000), false);
  raster("JPEG 8192x8192, 3,000 empty scans",
         testing::hostile_jpeg::progressive(8192, 8192, 1, 3000), false);
  raster("JPEG declaring 11585x11585, three channels",
         testing::hostile_jpeg::progressive(11585, 11585, 3, 2));
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarnwick::picture::svg::set_helper(TARNWICK_SVG_HELPER);
  tarnwick::picture::apart::set_helper("tarnwick-read-picture", TARNWICK_PICTURE_HELPER);
  tarnwick::svg_start();
  tarnwick::rasters();
  return 0;
}
