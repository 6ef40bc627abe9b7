#include "terminal/content/image_view/svg.hpp"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>

// librsvg brings GLib, whose headers use a name that Qt defines as a macro.
#ifdef signals
#undef signals
#endif
#include <librsvg/rsvg.h>

#include "base/log.hpp"

namespace tarnwick::content::image_view {

namespace {

struct Unref {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// The document's size in pixels: its width and height, or its view box without them.
std::optional<std::pair<double, double>> size_of(RsvgHandle* h) {
  double w = 0, hgt = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) && w > 0 && hgt > 0)
    return std::make_pair(w, hgt);
  gboolean has_w = FALSE, has_h = FALSE, has_box = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle box;
  rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_box, &box);
  if (has_box && box.width > 0 && box.height > 0) return std::make_pair(box.width, box.height);
  return std::nullopt;
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> rendered_size(double w, double h) {
  const double s = std::min(double(kLargestSide) / std::max(w, h), 1.0);
  auto side = [s](double v) {
    const double out = std::ceil(v * s);
    return static_cast<std::uint32_t>(std::clamp(out, 1.0, 4294967295.0));
  };
  return {side(w), side(h)};
}

std::optional<Png> svg_to_png(std::string_view svg) {
  GError* error = nullptr;
  // From memory, so the handle has no base file: a reference to a path or a URL has nothing
  // to resolve against and is not loaded.
  std::unique_ptr<RsvgHandle, Unref> h(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error));
  if (!h) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  auto size = size_of(h.get());
  if (!size) return std::nullopt;
  const auto [w, hgt] = rendered_size(size->first, size->second);
  if (w > kLargestSide || hgt > kLargestSide) return std::nullopt;
  std::unique_ptr<cairo_surface_t, Unref> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(hgt)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  {
    std::unique_ptr<cairo_t, Unref> cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, double(w), double(hgt)};
    if (!rsvg_handle_render_document(h.get(), cr.get(), &viewport, &error)) {
      if (error) {
        log::info("editor: svg not drawn: {}", error->message);
        g_error_free(error);
      }
      return std::nullopt;
    }
  }
  cairo_surface_flush(surface.get());
  // Cairo keeps premultiplied colour in native-endian 32-bit words; the PNG gets straight
  // colour in RGBA order.
  QImage out(int(w), int(hgt), QImage::Format_RGBA8888);
  if (out.isNull()) return std::nullopt;
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (std::uint32_t y = 0; y < hgt; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    uchar* dst = out.scanLine(int(y));
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t px = row[x];
      const unsigned a = px >> 24;
      unsigned rgb[3] = {(px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF};
      if (a != 255) {
        for (auto& ch : rgb) {
          ch = a == 0 ? 0 : static_cast<unsigned>(std::clamp(ch / (a / 255.0) + 0.5, 0.0, 255.0));
        }
      }
      dst[4 * x] = uchar(rgb[0]);
      dst[4 * x + 1] = uchar(rgb[1]);
      dst[4 * x + 2] = uchar(rgb[2]);
      dst[4 * x + 3] = uchar(a);
    }
  }
  Png png;
  png.width = w;
  png.height = hgt;
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!out.save(&buffer, "PNG")) return std::nullopt;
  png.bytes.assign(encoded.constData(), std::size_t(encoded.size()));
  return png;
}

}  // namespace tarnwick::content::image_view
