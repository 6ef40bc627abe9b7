#include "terminal/backdrop/decode.hpp"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "config/read_file.hpp"
#include "picture/header.hpp"

namespace tarnwick::backdrop {

namespace {

// The raster formats read, by extension; Qt's plugins for WebP and TIFF come with
// qt6-image-formats-plugins.
constexpr std::array<std::pair<std::string_view, const char*>, 14> kFormats{{
    {"png", "png"},
    {"jpg", "jpeg"},
    {"jpeg", "jpeg"},
    {"gif", "gif"},
    {"webp", "webp"},
    {"bmp", "bmp"},
    {"ico", "ico"},
    {"tif", "tiff"},
    {"tiff", "tiff"},
    {"tga", "tga"},
    {"pbm", "pbm"},
    {"pgm", "pgm"},
    {"ppm", "ppm"},
    {"pnm", "ppm"},
}};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Whether a JPEG stream runs to its end-of-image marker. The decoder fills a cut-off picture
// with grey and calls it read; a file cut short in a download must be told apart. Segments are
// walked by their lengths (so a thumbnail's own markers inside APP1 are skipped); inside the
// entropy-coded data a 0xFF is always followed by 0x00, a restart marker or the next marker.
bool jpeg_complete(std::string_view d) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
  if (d.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
  std::size_t i = 2;
  while (i + 1 < d.size()) {
    if (byte(i) != 0xFF) return false;
    const unsigned char marker = byte(i + 1);
    if (marker == 0xFF) {  // fill bytes before a marker
      ++i;
      continue;
    }
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    if (i + 3 >= d.size()) return false;
    const std::size_t length = (std::size_t{byte(i + 2)} << 8) | byte(i + 3);
    if (length < 2) return false;
    i += 2 + length;
    if (marker != 0xDA) continue;
    // Entropy-coded data up to the next marker that is not a restart.
    while (i + 1 < d.size()) {
      if (byte(i) == 0xFF && byte(i + 1) != 0x00 && !(byte(i + 1) >= 0xD0 && byte(i + 1) <= 0xD7))
        break;
      ++i;
    }
  }
  return false;
}

// Why a picture of this size is not decoded at `bits` a pixel, if it is not: the most pixels the
// decoder may allocate at that depth (at least four bytes a pixel, what the picture takes once
// converted), and at most the caller's own limit.
std::optional<Failure> over_limits(std::uint64_t w, std::uint64_t h, int bits,
                                   const Limits& limits) {
  using R = Failure::Reason;
  if (limits.max_side > 0 &&
      (w > std::uint64_t(limits.max_side) || h > std::uint64_t(limits.max_side)))
    return Failure(R::Side, {}, std::uint64_t(limits.max_side));
  std::uint64_t most = (std::uint64_t(limits.allocation_mb) << 20) * 8 / std::uint64_t(bits);
  if (limits.max_pixels) most = std::min(most, limits.max_pixels);
  if (w * h > most) return Failure(R::Pixels, {}, most);
  return std::nullopt;
}

}  // namespace

Failure::Failure(Reason r, std::string why, std::uint64_t count)
    : reason(r), detail(std::move(why)) {
  using R = Reason;
  switch (r) {
    case R::System:
    case R::FileTooLarge:
    case R::Cancelled:
    case R::NoHelper:
    case R::DrawingNoHelper: kind = Kind::Unreadable; break;
    case R::Pixels:
    case R::Side:
    case R::MemoryLimit:
    case R::TimeLimit:
    case R::DrawingTooMuchWork:
    case R::InnerTooLarge:
    case R::DrawingMemory:
    case R::DrawingSlow: kind = Kind::TooLarge; break;
    default: kind = Kind::NotPicture; break;
  }
  if (r == R::Pixels || r == R::InnerTooLarge)
    pixels = count;
  else
    number = count;
}

std::string Failure::line() const {
  using R = Reason;
  const std::string n = std::to_string(number);
  auto with = [this](std::string text) {
    return detail.empty() ? text : text + " (" + detail + ")";
  };
  switch (reason) {
    case R::System: return std::error_code(int(number), std::generic_category()).message();
    case R::FileTooLarge: return "the file is too large";
    case R::Empty: return "not a picture: the file is empty";
    case R::NoExtension: return "not a picture: the file name has no picture extension";
    case R::UnknownType: return "not a picture: pictures of the type " + detail + " cannot be read";
    case R::TypeNotHere:
      return "not a picture: pictures of the type " + detail + " cannot be read on this system";
    case R::UnknownContent:
      return "not a picture: the content is not a PNG, JPEG, GIF, WebP, BMP or ICO picture";
    case R::Undecodable: return "not a picture: " + (detail.empty() ? "undecodable" : detail);
    case R::Damaged: return "not a picture: the picture is damaged or incomplete";
    case R::Pixels: return "the picture is too large (at most " + grouped(pixels) + " pixels)";
    case R::Side: return "the picture is larger than " + n + " pixels on a side";
    case R::MemoryLimit: return "the picture needs more than " + n + " MiB to read";
    case R::TimeLimit: return "the picture takes longer than " + n + " s to read";
    case R::Crashed: return "the picture reader stopped (" + detail + ")";
    case R::NoHelper: return "the picture reader cannot be started (" + detail + ")";
    case R::Cancelled: return "cancelled";
    case R::DrawingUnparsed: return with("not an SVG document");
    case R::DrawingNoSize: return "the drawing has no size";
    case R::DrawingTooMuchWork: return "the drawing takes too much work to render";
    case R::DrawingUnchecked: return with("the drawing cannot be checked before it is drawn");
    case R::DrawingNotDrawn: return with("the drawing cannot be rendered");
    case R::InnerTooLarge:
      return "a picture inside the drawing is larger than " + grouped(pixels) + " pixels";
    case R::DrawingCrashed: return "the renderer stopped (" + detail + ")";
    case R::DrawingMemory: return "the drawing needs more than " + n + " MiB to render";
    case R::DrawingSlow: return "the drawing takes longer than " + n + " s to render";
    case R::DrawingNoHelper: return "the renderer cannot be started (" + detail + ")";
  }
  return detail;
}

Content content_of(std::string_view d) {
  auto starts = [&](std::string_view sig, std::size_t at = 0) {
    return d.size() >= at + sig.size() && d.substr(at, sig.size()) == sig;
  };
  using namespace std::string_view_literals;
  if (starts("\x89PNG\r\n\x1a\n"sv)) return Content::Png;
  if (starts("\xff\xd8\xff"sv)) return Content::Jpeg;
  if (starts("GIF87a"sv) || starts("GIF89a"sv)) return Content::Gif;
  if (starts("RIFF"sv) && starts("WEBP"sv, 8)) return Content::WebP;
  if (starts("BM"sv)) return Content::Bmp;
  if (starts("\0\0\1\0"sv) || starts("\0\0\2\0"sv)) return Content::Ico;
  // Markup: an XML declaration, a comment, a doctype or the <svg> element itself, after an
  // optional byte-order mark and blanks. librsvg decides whether it is a drawing.
  std::string_view rest = d;
  if (rest.starts_with("\xef\xbb\xbf"sv)) rest.remove_prefix(3);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
                           rest.front() == '\n'))
    rest.remove_prefix(1);
  if (rest.starts_with('<')) return Content::Svg;
  return Content::Unknown;
}

base::Result<QImage, Failure> decode_bytes(std::string_view bytes, const QByteArray& format,
                                           const Limits& limits) {
  using R = Failure::Reason;
  if (bytes.empty()) return base::err(Failure(R::Empty));
  // The header's own fields first, at the least a pixel can cost: a picture too large is
  // refused before the decoder's header read does what the picture asks of it (libpng inflates
  // every compressed text chunk there).
  if (auto said = picture::declared_size(bytes, format.toStdString())) {
    if (auto refused = over_limits(said->width, said->height, 32, limits))
      return base::err(*refused);
  }
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(limits.allocation_mb);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // The decoder's own size and depth once it has read the header. A decoder that cannot read
  // the header may answer with no format or with one it never set: only a format Qt knows is
  // looked up.
  const QImage::Format stored = reader.imageFormat();
  const bool known = stored > QImage::Format_Invalid && stored < QImage::NImageFormats;
  const int bits = known ? std::max(32, int(QImage::toPixelFormat(stored).bitsPerPixel())) : 32;
  if (size.isValid()) {
    if (auto refused =
            over_limits(std::uint64_t(size.width()), std::uint64_t(size.height()), bits, limits))
      return base::err(*refused);
  }
  QImage img = reader.read();
  if (img.isNull())
    return base::err(Failure(R::Undecodable, lower(reader.errorString().toStdString())));
  if (format == "jpeg" && !jpeg_complete(bytes)) return base::err(Failure(R::Damaged));
  return img;
}

namespace {

// The Qt format of a raster signature; empty for an SVG or unknown content.
QByteArray qt_format(Content c) {
  static constexpr std::pair<Content, const char*> kQt[] = {
      {Content::Png, "png"},   {Content::Jpeg, "jpeg"}, {Content::Gif, "gif"},
      {Content::WebP, "webp"}, {Content::Bmp, "bmp"},   {Content::Ico, "ico"},
  };
  for (const auto& [content, format] : kQt)
    if (content == c) return QByteArray(format);
  return {};
}

}  // namespace

std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

base::Result<QImage, Failure> decode_bytes(std::string_view bytes, const Limits& limits) {
  const QByteArray format = qt_format(content_of(bytes));
  if (!format.isEmpty()) return decode_bytes(bytes, format, limits);
  return base::err(
      Failure(bytes.empty() ? Failure::Reason::Empty : Failure::Reason::UnknownContent));
}

QByteArray format_of(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (ext.size() < 2) return {};
  ext = lower(ext.substr(1));
  for (const auto& [name, format] : kFormats)
    if (name == ext) return QByteArray(format);
  return {};
}

base::Result<QByteArray, Failure> format_for(const std::filesystem::path& path) {
  using R = Failure::Reason;
  QByteArray format = format_of(path);
  if (format.isEmpty()) {
    const std::string ext = path.extension().string();
    return base::err(ext.empty() ? Failure(R::NoExtension) : Failure(R::UnknownType, ext));
  }
  if (!QImageReader::supportedImageFormats().contains(format))
    return base::err(Failure(R::TypeNotHere, path.extension().string()));
  return format;
}

base::Result<File, Failure> read_file(const std::filesystem::path& path, const Limits& limits) {
  using R = Failure::Reason;
  // Told before the file is opened: a name the program does not read costs nothing.
  auto format = format_for(path);
  if (!format) return base::err(format.error());
  auto bytes = config::read_whole_file(path, limits.max_file_bytes);
  if (!bytes) {
    if (bytes.error() == EFBIG) return base::err(Failure(R::FileTooLarge));
    return base::err(Failure(R::System, {}, std::uint64_t(bytes.error())));
  }
  return File{std::move(*format), std::move(*bytes)};
}

}  // namespace tarnwick::backdrop
