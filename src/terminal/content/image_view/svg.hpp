#pragma once

// SVG drawings as PNG pictures, rendered once by librsvg. Nothing outside the document is
// loaded: there is no base file, so a path or a URL resolves to nothing, while pictures
// embedded as data URLs are drawn. Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::content::image_view {

// The longer side of a rendered drawing; smaller drawings are never enlarged.
inline constexpr std::uint32_t kLargestSide = 4096;

struct Png {
  std::string bytes;
  std::uint32_t width = 0, height = 0;
};

// None for a document that does not parse or a picture that cannot be made.
std::optional<Png> svg_to_png(std::string_view svg);

// The output size of a drawing of w × h: shrunk so that its longer side is at most the cap,
// each side rounded up and at least 1.
std::pair<std::uint32_t, std::uint32_t> rendered_size(double w, double h);

}  // namespace tarnwick::content::image_view
