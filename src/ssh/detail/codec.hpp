#pragma once

// Base64 (RFC 4648 standard alphabet) and the digests the SSH layer needs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::ssh::detail {

using Bytes = std::vector<std::uint8_t>;

std::string base64(const std::uint8_t* p, std::size_t n, bool pad = true);
inline std::string base64(const Bytes& b, bool pad = true) {
  return base64(b.data(), b.size(), pad);
}
inline std::string base64(std::string_view s, bool pad = true) {
  return base64(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), pad);
}
// Strict: canonical padding, no stray bits, no whitespace.
std::optional<Bytes> unbase64(std::string_view text);

Bytes sha256(const std::uint8_t* p, std::size_t n);
inline Bytes sha256(const Bytes& b) { return sha256(b.data(), b.size()); }
Bytes hmac_sha1(const Bytes& key, std::string_view data);
std::string hex(const Bytes& b);

// SSH wire strings: a 32-bit big-endian length, then the bytes.
class WireReader {
 public:
  explicit WireReader(const Bytes& b) : b_(b) {}
  // It keeps a reference: a temporary would be gone before the first read.
  explicit WireReader(Bytes&&) = delete;
  std::optional<std::string_view> string();
  std::optional<std::uint32_t> u32();
  bool empty() const { return pos_ >= b_.size(); }

 private:
  const Bytes& b_;
  std::size_t pos_ = 0;
};

void put_u32(Bytes& out, std::uint32_t v);
void put_string(Bytes& out, std::string_view s);
inline void put_string(Bytes& out, const Bytes& s) {
  put_string(out, std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

}  // namespace tarnwick::ssh::detail
