/*
 * The format name given by the caller picks one reader, which pulls the width and height out of
 * the raw bytes. A reader tests the length with has before it decodes, because the byte getters
 * check no bounds, and it compares the signature where it knows one. Sides then go through sized,
 * which turns a zero or a value past 32 bits into none; ico builds its result directly, as its
 * sides run from 1 to 256. Nothing is kept between calls, and the format is never guessed from the
 * content.
 */
#include "picture/header.hpp"

#include <cstddef>

namespace tarnwick::picture {

namespace {

using Size = std::optional<Declared>;

struct Bytes {
  std::string_view d;
  // Subtracting instead of adding at + n keeps a huge offset from wrapping round. With 10 bytes,
  // at 8 and n 4, the test is 4 <= 2, so false.
  bool has(std::size_t at, std::size_t n) const { return at <= d.size() && n <= d.size() - at; }
  // Plain char may be signed: without the cast, 0xFF would widen to 0xFFFFFFFF and spoil the wider
  // reads built on this one.
  std::uint32_t u8(std::size_t at) const { return static_cast<unsigned char>(d[at]); }
  std::uint32_t be16(std::size_t at) const { return u8(at) << 8 | u8(at + 1); }
  std::uint32_t le16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
  std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
  std::uint32_t le32(std::size_t at) const { return le16(at) | le16(at + 2) << 16; }
  std::uint32_t le24(std::size_t at) const { return le16(at) | u8(at + 2) << 16; }
};

// Takes 64 bits so that callers can add one or pass a ten-digit number without wrapping before the
// range test.
Size sized(std::uint64_t w, std::uint64_t h) {
  if (w == 0 || h == 0 || w > 0xFFFFFFFFu || h > 0xFFFFFFFFu) return std::nullopt;
  return Declared{std::uint32_t(w), std::uint32_t(h)};
}

// The image header is the first chunk: nothing a decoder would read comes before it.
Size png(const Bytes& b) {
  if (!b.has(0, 24) || b.d.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) ||
      b.d.substr(12, 4) != "IHDR")
    return std::nullopt;
  return sized(b.be32(16), b.be32(20));
}

// Segments walked by their lengths up to the first start-of-frame marker.
Size jpeg(const Bytes& b) {
  if (!b.has(0, 2) || b.u8(0) != 0xFF || b.u8(1) != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (b.has(i, 4)) {
    if (b.u8(i) != 0xFF) return std::nullopt;
    const std::uint32_t marker = b.u8(i + 1);
    // Extra 0xFF bytes may pad a marker; moving on by one lets the second 0xFF start the real one.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    // These markers stand alone, with no length field to jump by.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    // At the end of the image or the start of scan data no frame header has been met, and scan
    // data cannot be walked by lengths.
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
    const std::uint32_t length = b.be16(i + 2);
    // The length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return std::nullopt;
    // Every start of frame but the Huffman table (C4), the arithmetic extension (C8) and the
    // arithmetic conditioning (CC) markers that share its range.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // One byte of sample precision follows the length, then the height before the width.
      if (!b.has(i + 4, 5)) return std::nullopt;
      return sized(b.be16(i + 7), b.be16(i + 5));
    }
    // A segment at 2 with length 16 puts the next marker at 20.
    i += 2 + length;
  }
  return std::nullopt;
}

Size gif(const Bytes& b) {
  if (!b.has(0, 10) || (b.d.substr(0, 6) != "GIF87a" && b.d.substr(0, 6) != "GIF89a"))
    return std::nullopt;
  return sized(b.le16(6), b.le16(8));
}

Size webp(const Bytes& b) {
  if (!b.has(0, 16) || b.d.substr(0, 4) != "RIFF" || b.d.substr(8, 4) != "WEBP")
    return std::nullopt;
  const std::string_view chunk = b.d.substr(12, 4);
  if (chunk == "VP8X") {
    if (!b.has(24, 6)) return std::nullopt;
    // Both sides are stored less one in 24 bits, so a stored 0 means 1 and sized never sees a zero
    // here.
    return sized(std::uint64_t(b.le24(24)) + 1, std::uint64_t(b.le24(27)) + 1);
  }
  if (chunk == "VP8L") {
    if (!b.has(20, 5) || b.u8(20) != 0x2F) return std::nullopt;
    const std::uint32_t bits = b.le32(21);
    // Two 14-bit sides, each less one, lie end to end from the lowest bit: 639 | 479 << 14 gives
    // 640 × 480.
    return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (chunk == "VP8 ") {
    // The frame tag (3 bytes), the start code, then 14 bits each with 2 bits of scale.
    if (!b.has(20, 10) || b.u8(23) != 0x9D || b.u8(24) != 0x01 || b.u8(25) != 0x2A)
      return std::nullopt;
    return sized(b.le16(26) & 0x3FFF, b.le16(28) & 0x3FFF);
  }
  return std::nullopt;
}

Size bmp(const Bytes& b) {
  if (!b.has(0, 18) || b.d.substr(0, 2) != "BM") return std::nullopt;
  // The header's own length tells the layouts apart: 12 has unsigned 16-bit sides, 40 and more has
  // signed 32-bit ones.
  const std::uint32_t header = b.le32(14);
  if (header == 12) {
    if (!b.has(18, 4)) return std::nullopt;
    return sized(b.le16(18), b.le16(20));
  }
  if (header < 40 || !b.has(18, 8)) return std::nullopt;
  // A negative height is a picture stored top row first.
  const auto w = std::int32_t(b.le32(18)), h = std::int32_t(b.le32(22));
  if (w <= 0 || h == std::int32_t(0x80000000)) return std::nullopt;
  return sized(std::uint64_t(w), std::uint64_t(h < 0 ? -std::int64_t(h) : h));
}

// The largest of the pictures an icon file lists (0 in a field is 256), the one shown.
Size ico(const Bytes& b) {
  if (!b.has(0, 6) || b.le16(0) != 0 || (b.le16(2) != 1 && b.le16(2) != 2)) return std::nullopt;
  const std::uint32_t count = b.le16(4);
  Size best;
  for (std::uint32_t n = 0; n < count; ++n) {
    const std::size_t at = 6 + std::size_t(n) * 16;
    // A list cut short still yields the best of the entries that were read.
    if (!b.has(at, 16)) break;
    const std::uint32_t w = b.u8(at) ? b.u8(at) : 256, h = b.u8(at + 1) ? b.u8(at + 1) : 256;
    // The strict comparison keeps the earlier entry when areas are equal.
    if (!best || std::uint64_t(w) * h > std::uint64_t(best->width) * best->height)
      best = Declared{w, h};
  }
  return best;
}

// The first directory's width (256) and length (257) tags.
Size tiff(const Bytes& b) {
  if (!b.has(0, 8)) return std::nullopt;
  const bool le = b.d.substr(0, 4) == std::string_view("II*\0", 4);
  const bool be = b.d.substr(0, 4) == std::string_view("MM\0*", 4);
  if (!le && !be) return std::nullopt;
  auto u16 = [&](std::size_t at) { return le ? b.le16(at) : b.be16(at); };
  auto u32 = [&](std::size_t at) { return le ? b.le32(at) : b.be32(at); };
  const std::size_t dir = u32(4);
  if (!b.has(dir, 2)) return std::nullopt;
  const std::uint32_t entries = u16(dir);
  std::uint64_t w = 0, h = 0;
  for (std::uint32_t n = 0; n < entries; ++n) {
    const std::size_t at = dir + 2 + std::size_t(n) * 12;
    if (!b.has(at, 12)) break;
    const std::uint32_t tag = u16(at), type = u16(at + 2);
    if (tag != 256 && tag != 257) continue;
    // A 16-bit value fills the first half of the 4-byte field. In a big-endian file 640 is 02 80
    // 00 00, which u32 would read as 41943040. Another type gives 0, which sized refuses, as it
    // does a tag that never appears.
    const std::uint64_t v = type == 3 ? u16(at + 8) : type == 4 ? u32(at + 8) : 0;
    (tag == 256 ? w : h) = v;
  }
  return sized(w, h);
}

// No signature is compared here, so the caller's format name is all that marks the bytes as this
// format.
Size tga(const Bytes& b) {
  if (!b.has(0, 18)) return std::nullopt;
  return sized(b.le16(12), b.le16(14));
}

// "P1".."P6", then the width and the height as decimal numbers among blanks and comments.
Size pnm(const Bytes& b) {
  if (!b.has(0, 2) || b.d[0] != 'P' || b.d[1] < '1' || b.d[1] > '6') return std::nullopt;
  std::size_t i = 2;
  std::uint64_t v[2] = {0, 0};
  for (auto& n : v) {
    for (;;) {
      if (i >= b.d.size()) return std::nullopt;
      const char c = b.d[i];
      if (c == '#') {
        while (i < b.d.size() && b.d[i] != '\n' && b.d[i] != '\r') ++i;
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        ++i;
      } else {
        break;
      }
    }
    std::size_t digits = 0;
    while (i < b.d.size() && b.d[i] >= '0' && b.d[i] <= '9') {
      // Ten digits hold every 32-bit value and cannot overflow 64 bits; leading zeros count
      // towards the limit.
      if (++digits > 10) return std::nullopt;
      n = n * 10 + std::uint64_t(b.d[i++] - '0');
    }
    if (digits == 0) return std::nullopt;
  }
  return sized(v[0], v[1]);
}

}  // namespace

// Names match exactly, case included. The three pnm names share one reader, so "P6" data is also
// read under "pbm".
std::optional<Declared> declared_size(std::string_view bytes, std::string_view format) {
  const Bytes b{bytes};
  if (format == "png") return png(b);
  if (format == "jpeg") return jpeg(b);
  if (format == "gif") return gif(b);
  if (format == "webp") return webp(b);
  if (format == "bmp") return bmp(b);
  if (format == "ico") return ico(b);
  if (format == "tiff") return tiff(b);
  if (format == "tga") return tga(b);
  if (format == "pbm" || format == "pgm" || format == "ppm") return pnm(b);
  return std::nullopt;
}

}  // namespace tarnwick::picture
