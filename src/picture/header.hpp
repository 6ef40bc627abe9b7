#pragma once

// The width and height a raster picture's own header fields declare, read by hand from the
// bytes before any decoder sees them: a decoding library's header read does work the picture
// asks for (libpng inflates every compressed text chunk ahead of the image header's use), and
// the size of a picture that is refused must cost nothing to tell. Only fixed fields at known
// places are read; nothing is inflated or allocated. Safe on any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick::picture {

struct Declared {
  std::uint32_t width = 0, height = 0;
  bool operator==(const Declared&) const = default;
};

// By the format the caller reads the bytes as ("png", "jpeg", "gif", "webp", "bmp", "ico",
// "tiff", "tga", "pbm", "pgm", "ppm"); none when the header is cut short, names no size, or
// the format is not one of these.
std::optional<Declared> declared_size(std::string_view bytes, std::string_view format);

}  // namespace tarnwick::picture
