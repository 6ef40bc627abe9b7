/*
 * Turns bytes into Base64 text and back. Both encoders share one routine and differ only in
 * alphabet and padding, while the decoder looks symbols up in a table built at compile time.
 * Decoding checks symbols first, then length and padding, and only then gathers bits, so the
 * gathering loop never meets a -1.
 */
#include "vault/b64.hpp"

#include <array>

#include <fmt/format.h>

namespace tarnwick::vault::b64 {

namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four 6-bit indexes; one or two left-over bytes become two or three symbols,
// with zeros for the missing bits. The single byte 0xFF gives indexes 63 and 48, so "/w==" when
// padded.
std::string encode_with(std::span<const std::uint8_t> in, std::string_view alphabet, bool pad) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  std::size_t rest = in.size() - i;
  if (rest == 1) {
    std::uint32_t v = in[i] << 16;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (pad) out += "==";
  } else if (rest == 2) {
    std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    if (pad) out += '=';
  }
  return out;
}

constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> t{};
  // Zero is the value of 'A', so bytes outside the alphabet need -1 to stand apart.
  for (auto& v : t) v = -1;
  for (std::size_t i = 0; i < kStandard.size(); ++i)
    t[static_cast<unsigned char>(kStandard[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto kValues = make_values();

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
  return encode_with(bytes, kStandard, true);
}

std::string encode_url_nopad(std::span<const std::uint8_t> bytes) {
  return encode_with(bytes, kUrlSafe, false);
}

base::Result<std::vector<std::uint8_t>, std::string> decode(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t data = n;
  while (data > 0 && text[data - 1] == '=') --data;
  for (std::size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (kValues[b] < 0 && !(b == '=' && i >= data))
      return base::err(fmt::format("Invalid symbol {}, offset {}.", b, i));
  }
  const std::size_t pad = n - data;
  // One symbol beyond the full groups carries 6 bits, too few for a byte.
  if (data % 4 == 1) return base::err(fmt::format("Invalid input length: {}", n));
  // "QQ=" fails on its length of 3 and "====" on its four pads; empty text passes and decodes to
  // no bytes.
  if (pad > 2 || n % 4 != 0) return base::err(std::string("Invalid padding"));

  std::vector<std::uint8_t> out;
  out.reserve(data / 4 * 3 + 2);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < data; ++i) {
    acc = (acc << 6) | static_cast<std::uint32_t>(kValues[static_cast<unsigned char>(text[i])]);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      // Drops the bits just written, leaving 0, 2 or 4. For "/x==" acc reaches 4081: 255 is
      // written and 1 remains, which the check below refuses.
      acc &= (1u << bits) - 1;
    }
  }
  // Bits of the last symbol that carry no data must be zero, or two texts would give one value.
  if (bits > 0 && acc != 0) {
    auto last = static_cast<unsigned char>(text[data - 1]);
    return base::err(fmt::format("Invalid last symbol {}, offset {}.", last, data - 1));
  }
  return out;
}

}  // namespace tarnwick::vault::b64
