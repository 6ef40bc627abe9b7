#include "terminal/backdrop/decode.hpp"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "config/read_file.hpp"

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

}  // namespace

QByteArray format_of(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (ext.size() < 2) return {};
  ext = lower(ext.substr(1));
  for (const auto& [name, format] : kFormats)
    if (name == ext) return QByteArray(format);
  return {};
}

base::Result<Decoded, std::string> decode_as_stored(const std::filesystem::path& path,
                                                    const Limits& limits) {
  const QByteArray format = format_of(path);
  // Told before the file is opened: a name the program does not read costs nothing.
  if (format.isEmpty()) {
    const std::string ext = path.extension().string();
    return base::err(ext.empty() ? std::string("the file name has no picture extension")
                                 : "pictures of the type " + ext + " cannot be read");
  }
  if (!QImageReader::supportedImageFormats().contains(format))
    return base::err("pictures of the type " + path.extension().string() +
                     " cannot be read on this system");
  auto bytes = config::read_whole_file(path, limits.max_file_bytes);
  if (!bytes) {
    if (bytes.error() == EFBIG) return base::err(std::string("the file is too large"));
    return base::err(std::error_code(bytes.error(), std::generic_category()).message());
  }
  if (bytes->empty()) return base::err(std::string("the file is empty"));
  Decoded out;
  out.bytes = bytes->size();
  QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(limits.allocation_mb);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (limits.max_side > 0 && size.isValid() &&
      (size.width() > limits.max_side || size.height() > limits.max_side)) {
    return base::err("the picture is larger than " + std::to_string(limits.max_side) +
                     " pixels on a side");
  }
  QImage img = reader.read();
  if (img.isNull()) return base::err(lower(reader.errorString().toStdString()));
  if (format == "jpeg" && !jpeg_complete(*bytes))
    return base::err(std::string("the picture is damaged or incomplete"));
  out.image = std::move(img);
  return out;
}

base::Result<Decoded, std::string> decode_limited(const std::filesystem::path& path,
                                                  const Limits& limits) {
  auto out = decode_as_stored(path, limits);
  if (!out) return out;
  out->image = out->image.convertToFormat(QImage::Format_RGBA8888);
  if (out->image.isNull()) return base::err(std::string("the picture is too large"));
  return out;
}

}  // namespace tarnwick::backdrop
