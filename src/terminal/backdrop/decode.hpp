#pragma once

// Pictures from outside the program (a background, an icon the user picked, a remote file),
// decoded within limits: read only from a regular file, the whole file capped, the decoder
// told which format to read (for a file, by its name's extension: a PNG named .jpg is refused,
// as is a name without one; for bytes, by their own signature) and never left to guess, and
// the decoder's allocation bounded, so a hostile or mistaken file can neither block a worker
// nor exhaust memory. An SVG never reaches these decoders: it goes to picture::svg. Safe on
// any thread.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace tarnwick::backdrop {

struct Limits {
  // Pictures larger than this on a side are refused before decoding; 0 for no such check.
  int max_side = 8192;
  // Pictures of more pixels than this are refused before decoding; 0 for no such check.
  std::uint64_t max_pixels = 0;
  // What the decoder may allocate for one picture.
  int allocation_mb = 256;
  // The longest file that is read.
  std::size_t max_file_bytes = std::size_t{256} << 20;
};

struct Decoded {
  QImage image;             // RGBA8888, straight alpha (from `decode_limited`)
  std::uint64_t bytes = 0;  // the file's length
};

// Why a picture was not made. `text` of the settings page and the viewer words it for the user.
struct Failure {
  enum class Kind { Unreadable, TooLarge, NotPicture };
  Kind kind = Kind::Unreadable;
  std::string detail;        // the system's or the decoder's own words, lower-case
  std::uint64_t pixels = 0;  // TooLarge: the most pixels a picture may have
  Failure() = default;
  // A file that could not be read, in the system's words.
  Failure(std::string why) : detail(std::move(why)) {}  // NOLINT: a plain reason converts
  Failure(Kind k, std::string why, std::uint64_t most = 0)
      : kind(k), detail(std::move(why)), pixels(most) {}
  // One plain English line, for the log.
  std::string line() const;
};

// What a file's first bytes say it is, whatever its name.
enum class Content { Png, Jpeg, Gif, WebP, Bmp, Ico, Svg, Unknown };
Content content_of(std::string_view bytes);

// Decodes `bytes` as the Qt `format`, nothing guessed from the bytes or a name.
base::Result<QImage, Failure> decode_bytes(std::string_view bytes, const QByteArray& format,
                                           const Limits& limits);
// The same with the format the bytes' signature gives; an SVG or unknown content is refused.
base::Result<QImage, Failure> decode_bytes(std::string_view bytes, const Limits& limits);

// The width and height the header of a raster picture declares, read by its signature's
// format; invalid for anything else.
QSize declared_size(std::string_view bytes);
// 67108864 as "67,108,864".
std::string grouped(std::uint64_t n);

// The Qt format of a file name's extension ("png", "jpeg", …); empty for one the program does
// not read.
QByteArray format_of(const std::filesystem::path& path);
// One plain line for the user when it cannot.
base::Result<Decoded, Failure> decode_limited(const std::filesystem::path& path,
                                              const Limits& limits = {});
// The same with the picture in the format the decoder gave it (32-bit words, a palette, 16 bits
// a channel …), for a caller that converts only what it must.
base::Result<Decoded, Failure> decode_as_stored(const std::filesystem::path& path,
                                                const Limits& limits = {});

}  // namespace tarnwick::backdrop
