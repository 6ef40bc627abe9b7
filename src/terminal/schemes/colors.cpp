/*
 * Converts colours between text and packed 0xRRGGBB numbers and rates how well two of them stand
 * apart. Reading accepts several spellings, writing has just one, and contrast() builds on
 * luminance(). No state is kept between calls.
 */
#include "terminal/schemes/colors.hpp"

#include <cmath>

#include "base/hex.hpp"
#include "terminal/schemes/names.hpp"

namespace tarnwick::schemes {

std::optional<uint32_t> parse_color(std::string_view t) {
  t = trim(t);
  auto quote = [](char c) { return c == '"' || c == '\''; };
  while (!t.empty() && quote(t.front())) t.remove_prefix(1);
  while (!t.empty() && quote(t.back())) t.remove_suffix(1);
  if (t.starts_with('#'))
    t.remove_prefix(1);
  else if (t.starts_with("0x") || t.starts_with("0X"))
    t.remove_prefix(2);
  if (t.size() != 3 && t.size() != 6) return std::nullopt;
  uint32_t v = 0;
  for (char c : t) {
    const int d = base::hex_digit(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<uint32_t>(d);
    // A short form pushes each digit in twice, so "1af" becomes 0x11AAFF.
    if (t.size() == 3) v = (v << 4) | static_cast<uint32_t>(d);
  }
  return v;
}

std::string color_hex(uint32_t rgb) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out(7, '#');
  for (int i = 0; i < 6; ++i) out[1 + i] = digits[(rgb >> (20 - 4 * i)) & 0xF];
  return out;
}

float luminance(uint32_t rgb) {
  auto linear = [](uint32_t channel) {
    const float c = static_cast<float>(channel & 0xFF) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(rgb >> 16) + 0.7152f * linear(rgb >> 8) + 0.0722f * linear(rgb);
}

float contrast(uint32_t a, uint32_t b) {
  const float la = luminance(a), lb = luminance(b);
  const float hi = la > lb ? la : lb, lo = la > lb ? lb : la;
  // Putting the lighter colour on top makes the argument order irrelevant and keeps the ratio at 1
  // or more; the added 0.05 avoids dividing by zero for black.
  return (hi + 0.05f) / (lo + 0.05f);
}

}  // namespace tarnwick::schemes
