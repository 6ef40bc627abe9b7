/*
 * Turns bytes into text and SSH wire fields, and back. The encoders build and return fresh values,
 * and the put functions append to the caller's buffer. Reading goes the other way through a cursor
 * that each successful read moves forward, so fields must be taken in the order they were written.
 * Malformed base64 or a short buffer gives nullopt, not a partial result.
 */
#include "ssh/detail/codec.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace tarnwick::ssh::detail {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int value_of(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string base64(const std::uint8_t* p, std::size_t n, bool pad) {
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (n - i == 1) {
    // A lone byte fills two characters, the second padded with zero bits: 0x4D gives 19 and 16, so
    // "TQ", then "==" if padding is wanted.
    std::uint32_t v = p[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (pad) out += "==";
  } else if (n - i == 2) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    if (pad) out += '=';
  }
  return out;
}

std::optional<Bytes> unbase64(std::string_view t) {
  if (t.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(t.size() / 4 * 3);
  for (std::size_t i = 0; i < t.size(); i += 4) {
    int v[4];
    int pads = 0;
    for (int j = 0; j < 4; ++j) {
      char c = t[i + j];
      if (c == '=') {
        // Padding may stand only in the last two places of the final group.
        if (i + 4 != t.size() || j < 2) return std::nullopt;
        ++pads;
        v[j] = 0;
        continue;
      }
      if (pads) return std::nullopt;
      v[j] = value_of(c);
      if (v[j] < 0) return std::nullopt;
    }
    std::uint32_t w = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(w >> 16);
    if (pads < 2) out.push_back((w >> 8) & 0xff);
    if (pads < 1) out.push_back(w & 0xff);
    // Canonical form only: the bits a padded group drops must be zero.
    if (pads == 2 && (v[1] & 0x0f)) return std::nullopt;
    // "TWE=" passes, but "TWF=" has 5 in its third place, whose low bits are 01, and is refused
    // although it would yield the same two bytes.
    if (pads == 1 && (v[2] & 0x03)) return std::nullopt;
  }
  return out;
}

Bytes sha256(const std::uint8_t* p, std::size_t n) {
  Bytes out(SHA256_DIGEST_LENGTH);
  SHA256(p, n, out.data());
  return out;
}

Bytes hmac_sha1(const Bytes& key, std::string_view data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &len);
  // The buffer starts at the largest digest size; SHA-1 fills 20 bytes of it.
  out.resize(len);
  return out;
}

std::string hex(const Bytes& b) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (auto c : b) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::optional<std::uint32_t> WireReader::u32() {
  // The subtraction is unsigned and would wrap if the position were past the end; the second test
  // covers that.
  if (b_.size() - pos_ < 4 || pos_ > b_.size()) return std::nullopt;
  std::uint32_t v =
      (std::uint32_t(b_[pos_]) << 24) | (b_[pos_ + 1] << 16) | (b_[pos_ + 2] << 8) | b_[pos_ + 3];
  pos_ += 4;
  return v;
}

std::optional<std::string_view> WireReader::string() {
  auto n = u32();
  // When the body is short, the length has already been consumed, so the reader does not return to
  // the field's start.
  if (!n || b_.size() - pos_ < *n) return std::nullopt;
  // The view points into the reader's buffer and is valid only while that buffer lives unchanged.
  std::string_view s(reinterpret_cast<const char*>(b_.data() + pos_), *n);
  pos_ += *n;
  return s;
}

void put_u32(Bytes& out, std::uint32_t v) {
  out.push_back(v >> 24);
  out.push_back((v >> 16) & 0xff);
  out.push_back((v >> 8) & 0xff);
  out.push_back(v & 0xff);
}

void put_string(Bytes& out, std::string_view s) {
  put_u32(out, static_cast<std::uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

}  // namespace tarnwick::ssh::detail
