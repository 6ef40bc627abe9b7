// The size a picture's own header fields declare, read without a decoder: for pictures Qt's
// encoders write, for the formats only read, and for headers cut short or naming no size.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <optional>
#include <string>

#include "picture/header.hpp"

namespace tarnwick::backdrop {
namespace {

using picture::Declared;

std::string encoded(const QImage& img, const char* format) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  QImageWriter w(&b, format);
  if (!w.write(img)) return {};
  return out.toStdString();
}

TEST(PictureHeader, EveryFormatTheHelperReadsGivesItsSize) {
  QImage img(37, 23, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  struct Case {
    const char* format;  // as the helper is told to read it
    const char* writer;  // Qt's encoder, or none for bytes made here
    std::string bytes;
  } cases[] = {
      {"png", "png", {}},
      {"jpeg", "jpeg", {}},
      {"bmp", "bmp", {}},
      {"ico", "ico", {}},
      {"webp", "webp", {}},
      {"tiff", "tiff", {}},
      {"ppm", "ppm", {}},
      {"pgm", "pgm", {}},
      {"pbm", "pbm", {}},
      // A GIF's logical screen, a TGA's header, a plain PNM with comments among its numbers.
      {"gif", nullptr, std::string("GIF89a\x25\x00\x17\x00\xf0\x00\x00", 13)},
      {"tga", nullptr, std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x25\0\x17\0\x20\0", 18)},
      {"ppm", nullptr, "P3\n# made by hand\n37 # wide\n23\n255\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.writer ? " from Qt" : " by hand"));
    const std::string bytes = c.writer ? encoded(img, c.writer) : c.bytes;
    if (bytes.empty()) {
      ADD_FAILURE() << "Qt cannot write " << c.writer;
      continue;
    }
    EXPECT_EQ(picture::declared_size(bytes, c.format), (Declared{37, 23}));
    // Cut inside its header, or read as another format, it declares nothing.
    EXPECT_FALSE(picture::declared_size(bytes.substr(0, 5), c.format));
    EXPECT_FALSE(picture::declared_size(bytes, c.format == std::string("gif") ? "png" : "gif"));
  }
}

// The fields that are not at one place: a JPEG's frame after other segments, in every frame
// kind; a bottom-up BMP and an old-style one; the largest entry of an icon; a big-endian TIFF;
// the three WebP forms.
TEST(PictureHeader, FieldsFoundWhereTheFormatPutsThem) {
  auto be16 = [](unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
  auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  auto le32 = [&](unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); };
  auto le24 = [&](unsigned v) { return le16(v & 0xFFFF) + char(v >> 16); };
  const std::string app0 = "\xff\xe0" + be16(16) + std::string(14, 'j');
  const std::string dht = "\xff\xc4" + be16(4) + "hh";
  auto sof = [&](unsigned char marker) {
    return std::string("\xff") + char(marker) + be16(11) + "\x08" + be16(600) + be16(4000) +
           "\x01\x01\x11\x00";
  };
  const std::string riff = "RIFF" + le32(100) + "WEBP";
  struct Case {
    const char* what;
    const char* format;
    std::string bytes;
    std::optional<Declared> size;
  } cases[] = {
      {"baseline jpeg", "jpeg", "\xff\xd8" + app0 + dht + sof(0xC0), Declared{4000, 600}},
      {"progressive jpeg", "jpeg", "\xff\xd8" + app0 + sof(0xC2), Declared{4000, 600}},
      {"jpeg with fill bytes", "jpeg", "\xff\xd8\xff\xff" + sof(0xC1).substr(1),
       Declared{4000, 600}},
      {"jpeg with no frame", "jpeg", "\xff\xd8" + app0 + "\xff\xda" + be16(8), std::nullopt},
      {"bottom-up bmp", "bmp", "BM" + std::string(12, '\0') + le32(40) + le32(300) + le32(-200),
       Declared{300, 200}},
      {"core bmp", "bmp", "BM" + std::string(12, '\0') + le32(12) + le16(300) + le16(200),
       Declared{300, 200}},
      {"icon", "ico",
       std::string("\0\0\1\0\3\0", 6) + "\x10\x10" + std::string(14, '\0') + std::string(16, '\0') +
           "\x30\x20" + std::string(14, '\0'),
       Declared{256, 256}},
      {"big-endian tiff", "tiff",
       std::string("MM\0*\0\0\0\x08", 8) + be16(2) + be16(256) + be16(3) +
           std::string("\0\0\0\1", 4) + be16(4000) + be16(0) + be16(257) + be16(4) +
           std::string("\0\0\0\1", 4) + std::string("\0\x01\x86\xa0", 4),
       Declared{4000, 100000}},
      {"webp extended", "webp",
       riff + "VP8X" + le32(10) + std::string(4, '\0') + le24(39999) + le24(39999),
       Declared{40000, 40000}},
      {"webp lossless", "webp", riff + "VP8L" + le32(5) + "\x2f" + le32(36 | (22u << 14)),
       Declared{37, 23}},
      {"webp lossy", "webp",
       riff + "VP8 " + le32(10) + std::string("\0\0\0\x9d\x01\x2a", 6) + le16(37) + le16(23),
       Declared{37, 23}},
      {"png without its header first", "png",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dtEXt", 16) + std::string(8, '\1'), std::nullopt},
      {"zero width", "gif", std::string("GIF89a\0\0\x17\0", 10), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(picture::declared_size(c.bytes, c.format), c.size);
  }
}

}  // namespace
}  // namespace tarnwick::backdrop
