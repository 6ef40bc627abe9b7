#pragma once

// The one way a picture from outside the program becomes pixels, for the image viewer, the icon
// picker and the background alike: its bytes, read once, go to a helper process with memory
// and time limits ("tarnwick-read-picture" for raster pictures, the SVG renderer's own for a
// drawing), so a decoder that allocates past Qt's limit (libjpeg's buffers), works for minutes
// (a JPEG of a hundred thousand scans) or crashes ends in a `Failure`, never in the program.
// A cancel kills the helper within 50 ms: a closed view never holds the picture pool.
// Blocking: call it on the picture pool.

#include <QImage>
#include <QSize>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "picture/apart.hpp"
#include "terminal/backdrop/decode.hpp"

namespace tarnwick::backdrop {

// A raster picture's helper: its address space holds the largest picture the viewer's decode
// limit lets through (an 11585² RGBA PNG: 512 MiB of pixels, its copy shrunk to 8192², the
// libraries; 1.15 GB at its peak), not a progressive JPEG of that size whose decoder keeps
// 805 MB of its own beside it. Past it the helper fails to allocate. Its time is the SVG
// helper's.
inline constexpr std::uint64_t kRasterHelperMiB = 1280;
// The longest side of a picture handed back; a larger one comes back shrunk (its declared size
// kept), so no picture costs the program more than 256 MiB.
inline constexpr int kLargestShown = 8192;

struct Ask {
  Limits limits;
  int largest = kLargestShown;
  // A drawing fitted and centred into a square of this side (the icon picker's).
  std::optional<std::uint32_t> square;
  // The most pixels a picture embedded in a drawing may declare; 0 for no such check.
  std::uint64_t inner_pixels = 0;
  const std::atomic<bool>* cancel = nullptr;
};

struct Made {
  QImage image;    // straight RGBA8888, at most `largest` on a side
  QSize declared;  // the picture's own size
};

// `bytes` by their content: a drawing to the SVG renderer, a raster picture to the decoder of
// its signature's format, or of `format` when one is given (a file's, by its name).
base::Result<Made, Failure> decode_apart(std::string_view bytes, const Ask& ask,
                                         const QByteArray& format = {});
// A picture file: read as `read_file` reads it, decoded as its name's format.
base::Result<Made, Failure> read_apart(const std::filesystem::path& path, const Ask& ask);

// The raster helper's limits; tests give it more time so that only a cancel ends a decode.
picture::apart::Limits raster_limits();
void set_raster_limits(picture::apart::Limits limits);

}  // namespace tarnwick::backdrop
