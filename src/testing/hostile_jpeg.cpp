/*
 * Builds a progressive JPEG byte by byte: tables, frame header, one DC scan, then as many empty AC
 * scans as asked for. Each segment goes through `marker`, which adds its code and length.
 */
#include "testing/hostile_jpeg.hpp"

#include "testing/process.hpp"

namespace tarnwick::testing::hostile_jpeg {

namespace {

void put16(std::string& out, unsigned v) {
  out += char((v >> 8) & 0xFF);
  out += char(v & 0xFF);
}

void marker(std::string& out, unsigned char m, const std::string& body) {
  out += '\xFF';
  out += char(m);
  // The length field counts its own two bytes but not the marker: a 6-byte body gives 8, and 10
  // bytes in the file.
  put16(out, unsigned(body.size() + 2));
  out += body;
}

}  // namespace

std::string progressive(std::uint16_t width, std::uint16_t height, int components, int scans) {
  std::string out("\xFF\xD8", 2);
  // One quantisation table of ones.
  marker(out, 0xDB, std::string(1, '\0') + std::string(64, '\1'));
  std::string frame;
  frame += '\x08';
  put16(frame, height);
  put16(frame, width);
  frame += char(components);
  // Component id from 1, sampling 1×1, quantisation table 0.
  for (int c = 0; c < components; ++c) frame += {char(c + 1), '\x11', '\0'};
  marker(out, 0xC2, frame);
  // A DC and an AC table, each of one one-bit code: category 0, end of block.
  std::string tables;
  for (char cls : {'\x00', '\x10'}) {
    tables += cls;
    tables += '\1';
    tables += std::string(15, '\0');
    tables += '\0';
  }
  marker(out, 0xC4, tables);
  std::string dc;
  dc += char(components);
  for (int c = 0; c < components; ++c) dc += {char(c + 1), '\0'};
  dc += {'\0', '\0', '\0'};
  marker(out, 0xDA, dc);
  // One component, number 1, with table 0, coefficients 1 to 63 at full precision; a progressive
  // AC scan may cover only one component.
  const std::string ac{'\x01', '\x01', '\x00', '\x01', '\x3F', '\x00'};
  for (int i = 0; i < scans; ++i) marker(out, 0xDA, ac);
  out += "\xFF\xD9";
  return out;
}

std::set<pid_t> readers() { return children_named("tarnwick-read"); }

}  // namespace tarnwick::testing::hostile_jpeg
