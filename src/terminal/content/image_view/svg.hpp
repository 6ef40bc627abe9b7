#pragma once

// SVG drawings of the image tab as PNG pictures, drawn once by the program's one SVG renderer
// (picture::svg: nothing outside the document is loaded, and the work is budgeted) in its helper
// process, since every drawing the tab shows comes from a server. Blocking: on the picture pool.

#include <QImage>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "picture/svg.hpp"

namespace tarnwick::content::image_view {

using picture::svg::kLargestSide;

struct Png {
  std::string bytes;
  std::uint32_t width = 0, height = 0;
};

struct Drawn {
  QImage picture;  // straight RGBA
};

// The drawing, or why there is none. A picture embedded in it may have at most `inner_pixels`.
base::Result<Drawn, picture::svg::Error> draw_svg(std::string_view svg,
                                                  const std::atomic<bool>* cancel = nullptr,
                                                  std::uint64_t inner_pixels = 0);

// The PNG itself; none for a document that does not parse or a picture that cannot be made.
std::optional<Png> svg_to_png(std::string_view svg);

// The output size of a plain drawing of w × h: shrunk so that its longer side is at most the
// cap, each side rounded up and at least 1.
inline std::pair<std::uint32_t, std::uint32_t> rendered_size(double w, double h) {
  return picture::svg::rendered_size(w, h);
}

}  // namespace tarnwick::content::image_view
