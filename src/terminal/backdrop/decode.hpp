#pragma once

// Pictures from outside the program (a background, an icon the user picked), decoded within
// limits: read only from a regular file, the whole file capped, the format told by the file
// name's extension alone (a PNG named .jpg is refused, as is a name without one), and the
// decoder's allocation bounded, so a hostile or mistaken file can neither block a worker nor
// exhaust memory. Safe on any thread.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace tarnwick::backdrop {

struct Limits {
  // Pictures larger than this on a side are refused before decoding; 0 for no such check.
  int max_side = 8192;
  // What the decoder may allocate for one picture.
  int allocation_mb = 256;
  // The longest file that is read.
  std::size_t max_file_bytes = std::size_t{256} << 20;
};

struct Decoded {
  QImage image;             // RGBA8888, straight alpha (from `decode_limited`)
  std::uint64_t bytes = 0;  // the file's length
};

// The Qt format of a file name's extension ("png", "jpeg", …); empty for one the program does
// not read.
QByteArray format_of(const std::filesystem::path& path);
// One plain line for the user when it cannot.
base::Result<Decoded, std::string> decode_limited(const std::filesystem::path& path,
                                                  const Limits& limits = {});
// The same with the picture in the format the decoder gave it (32-bit words, a palette, 16 bits
// a channel …), for a caller that converts only what it must.
base::Result<Decoded, std::string> decode_as_stored(const std::filesystem::path& path,
                                                    const Limits& limits = {});

}  // namespace tarnwick::backdrop
