/*
 * Generates SVG documents that are short to write and costly to draw, along with the PNG and gzip
 * data some of them carry. Filters are written straight into the markup, while embedded pictures
 * are built as bytes, turned into base64 and placed in a data: URL. Everything is assembled in
 * memory and returned as a string.
 */
#include "testing/hostile_svg.hpp"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

#include "testing/process.hpp"

namespace tarnwick::testing::hostile_svg {

namespace {

// Most significant byte first, the order PNG uses for its lengths, sizes and checksums.
void put32(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The checksum covers the type and the data but not the length, which is why those two are joined
// in `body` first.
void chunk(std::string& png, std::string_view type, std::string_view data) {
  put32(png, std::uint32_t(data.size()));
  std::string body(type);
  body.append(data);
  png += body;
  put32(png,
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Takes three bytes at a time as four 6-bit digits and pads a short last group with '='. The
// single byte "M" (0x4D) gives digits 19 and 16, so "TQ==".
std::string base64(std::string_view in) {
  static constexpr char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    std::uint32_t v = std::uint8_t(in[i]) << 16;
    if (i + 1 < in.size()) v |= std::uint8_t(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= std::uint8_t(in[i + 2]);
    out.push_back(abc[(v >> 18) & 63]);
    out.push_back(abc[(v >> 12) & 63]);
    out.push_back(i + 1 < in.size() ? abc[(v >> 6) & 63] : '=');
    out.push_back(i + 2 < in.size() ? abc[v & 63] : '=');
  }
  return out;
}

std::string on_a_large_rect(std::string_view primitive) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096"><filter id="f">)" +
         std::string(primitive) +
         R"svg(</filter><rect width="4096" height="4096" fill="#f00" filter="url(#f)"/></svg>)svg";
}

}  // namespace

std::string convolve() {
  std::string kernel;
  // An order of 64 needs 64 × 64 = 4,096 entries; only the first goes without a leading space.
  for (int i = 0; i < 64 * 64; ++i) kernel += i ? " 1" : "1";
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><filter id="f">)"
         R"(<feConvolveMatrix order="64" kernelMatrix=")" +
         kernel +
         R"svg("/></filter><rect width="100" height="100" fill="#f00" filter="url(#f)"/></svg>)svg";
}

// The header declares `side` rows whatever `rows` says. With fewer rows the compressed stream
// still ends properly and the checksums hold; only the pixels run out.
std::string zero_png(std::uint32_t side, std::uint8_t depth, std::uint8_t type,
                     std::uint32_t rows) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, side);
  put32(header, side);
  header += char(depth);
  header += char(type);
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  chunk(png, "IHDR", header);
  const int channels = type == 6 ? 4 : type == 2 ? 3 : 1;
  // One filter byte, then the pixels rounded up to whole bytes: 30,000 one-bit grey pixels make
  // 3,750 bytes, so the row has 3,751. The same zero row is fed in each time, so the raw picture
  // is never held in memory.
  std::vector<Bytef> row(1 + (std::size_t(side) * channels * depth + 7) / 8, 0);
  z_stream z{};
  deflateInit(&z, 9);
  std::string compressed;
  std::vector<Bytef> out(1 << 16);
  // The extra pass at `y == rows` brings no input and only finishes the stream.
  for (std::uint32_t y = 0; y <= rows; ++y) {
    const bool last = y == rows;
    z.next_in = last ? nullptr : row.data();
    z.avail_in = last ? 0 : uInt(row.size());
    do {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk(png, "IDAT", compressed);
  chunk(png, "IEND", "");
  return png;
}

std::string gzipped(const std::string& data) {
  z_stream z{};
  // 16 + 15 window bits: a gzip stream, as an .svgz file holds.
  deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
  // With room for the worst case, a single Z_FINISH call can take in all the input and end the
  // stream; the unused tail is cut off below.
  std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// In base64 the inner drawing's quotes and angle brackets cannot end the attribute that holds it.
std::string inner_drawing(const std::string& inner) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
         R"(width="64" height="64"><image width="64" height="64" )"
         R"(xlink:href="data:image/svg+xml;base64,)" +
         base64(inner) + R"("/></svg>)";
}

std::string embedded_png() {
  // One-bit grey: 107 KiB compressed.
  const std::string png = zero_png(30000, 1, 0, 30000);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
         R"(width="64" height="64"><image width="64" height="64" xlink:href="data:image/png;base64,)" +
         base64(png) + R"("/></svg>)";
}

std::string morphology() {
  return on_a_large_rect(R"(<feMorphology operator="dilate" radius="3000"/>)");
}

std::string turbulence() {
  return on_a_large_rect(R"(<feTurbulence baseFrequency="0.01" numOctaves="1000000"/>)");
}

std::set<pid_t> helpers() { return children_named("tarnwick-draw"); }

}  // namespace tarnwick::testing::hostile_svg
