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
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "picture/header.hpp"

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

// Why a picture was not made: a value, worded for the user by `text` (failure_text.hpp) in
// the run's language and for the log by `line` in English.
struct Failure {
  enum class Kind { Unreadable, TooLarge, NotPicture };
  enum class Reason : std::uint8_t {
    System,          // number: the errno of the read
    FileTooLarge,    // the file is longer than the longest that is read
    Empty,           // the file is empty
    NoExtension,     // the file name has no picture extension
    UnknownType,     // detail: the extension the program does not read
    TypeNotHere,     // detail: the extension this system has no decoder for
    UnknownContent,  // the content is none of the raster formats the program reads
    Undecodable,     // detail: the decoder's own words
    Damaged,         // the picture is cut short
    Pixels,          // pixels: the most a picture may have
    Side,            // number: the longest side a picture may have
    MemoryLimit,     // number: the helper's memory in MiB
    TimeLimit,       // number: the helper's time in seconds
    Crashed,         // detail: the signal's name, for the log
    NoHelper,        // number: the errno that kept it from running, 0 when it gave no answer
    Cancelled,
    // A drawing (SVG) that was not drawn; detail: the renderer's own words.
    DrawingUnparsed,
    DrawingNoSize,
    DrawingTooMuchWork,
    DrawingUnchecked,
    DrawingNotDrawn,
    InnerTooLarge,    // pixels: the most an embedded picture may have
    DrawingCrashed,   // detail: the signal's name, for the log
    DrawingMemory,    // number: the helper's memory in MiB
    DrawingSlow,      // number: the helper's time in seconds
    DrawingNoHelper,  // number: as for NoHelper
  };
  Kind kind = Kind::Unreadable;
  Reason reason = Reason::System;
  std::string detail;        // lower-case English, for the log
  std::uint64_t pixels = 0;  // Pixels, InnerTooLarge: the most pixels a picture may have
  std::uint64_t number = 0;  // what the reason counts (see Reason)
  // The size the picture's header declares, as the helper read it from the header's own
  // fields; none when it declares none or the helper died before it said.
  std::optional<picture::Declared> declared;
  Failure() = default;
  explicit Failure(Reason r, std::string why = {}, std::uint64_t count = 0);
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

// 67108864 as "67,108,864".
std::string grouped(std::uint64_t n);

// The Qt format of a file name's extension ("png", "jpeg", …); empty for one the program does
// not read.
QByteArray format_of(const std::filesystem::path& path);
// The format a picture file's name gives, or why the program does not read it.
base::Result<QByteArray, Failure> format_for(const std::filesystem::path& path);
// A picture file as it is read before it is decoded: its bytes, and the format its name gives
// (checked first: a name the program does not read is refused before the file is opened).
struct File {
  QByteArray format;
  std::string bytes;
};
base::Result<File, Failure> read_file(const std::filesystem::path& path, const Limits& limits = {});

}  // namespace tarnwick::backdrop
