#pragma once

// The one way an SVG document becomes pixels, whoever asks (the image viewer, the app icon,
// the program's own drawings; a document from outside is drawn by this in the helper process
// of svg_apart.hpp, never in the program itself). librsvg draws it from memory with no base file,
// so a path, a URL or an external entity resolves to nothing: no file, pipe or device outside the
// document is ever opened, while pictures embedded as data URLs are drawn. The work is budgeted
// before it starts: a drawing whose filters, groups and repeated <use> copies would cost more than
// kPixelBudget pixel passes is drawn smaller, or refused when even a small picture would cost
// too much. Any thread.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.hpp"
#include "picture/picture.hpp"

namespace tarnwick::picture::svg {

// The longer side of a rendered drawing; smaller drawings are never enlarged.
inline constexpr std::uint32_t kLargestSide = 4096;
// Pixel passes one drawing may cost: two passes over a 4096 × 4096 picture. A filter primitive
// or a group (opacity, mask, clip, filter) costs a pass over the picture each time it is drawn.
inline constexpr double kPixelBudget = 2.0 * 4096 * 4096;
// Below this many pixels a budgeted drawing is refused rather than drawn as a smudge.
inline constexpr double kSmallestPixels = 64 * 64;

struct Options {
  std::uint32_t largest_side = kLargestSide;
  // Drawn fitted and centred into a square of this side instead of at its own size.
  std::optional<std::uint32_t> square;
  // Set from another thread to give up; checked before and after the drawing.
  const std::atomic<bool>* cancel = nullptr;
  // The most pixels a picture embedded in the document (a data: URL of an <image> or an
  // <feImage>) may declare; librsvg decodes such a picture at its full size whatever size it is
  // drawn at. 0 for no such check.
  std::uint64_t inner_pixels = 0;
};

// The last five come from a drawing made in the helper process (svg_apart.hpp).
enum class ErrorKind {
  NotParsed,
  NoSize,
  TooMuchWork,
  NoMemory,
  NotDrawn,
  Cancelled,
  InnerTooLarge,  // detail: the most pixels an embedded picture may have
  // The document, or a drawing embedded in it, is one the checks above cannot read (a
  // compressed one, say): what it would cost is unknown, so it is not drawn.
  Unchecked,
  Crashed,      // detail: the signal's name
  MemoryLimit,  // detail: the limit in MiB
  TimeLimit,    // detail: the limit in seconds
  NoHelper,     // detail: why it could not be started or what it answered
};
struct Error {
  ErrorKind kind;
  std::string detail;  // the parser's or the renderer's own words, when it gave any
  int code = 0;        // NoHelper: the system's error, as `apart::Stopped` has it
};

// What the drawing would cost, in passes over its picture (1 for a plain drawing).
double passes(std::string_view document);

// The output size of a drawing of w × h: shrunk so that its longer side is at most `largest`,
// then so that `passes` passes over it stay within the budget; each side rounded up, at least 1.
std::pair<std::uint32_t, std::uint32_t> rendered_size(double w, double h,
                                                      std::uint32_t largest = kLargestSide,
                                                      double passes = 1);

// Straight (not premultiplied) RGBA, red first.
base::Result<Rgba, Error> render(std::string_view document, const Options& options = {});

// One plain English line for logs and for a message that quotes the reason.
std::string describe(const Error& error);

}  // namespace tarnwick::picture::svg
