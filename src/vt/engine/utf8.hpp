#pragma once

// Small UTF-8 helpers for text the engine produced itself (so always well formed, except where
// noted).

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnwick::vt::engine {

inline size_t utf8_encode(uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | cp >> 6);
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | cp >> 12);
    out[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | cp >> 18);
  out[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

inline void utf8_append(std::string& s, uint32_t cp) {
  char buf[4];
  s.append(buf, utf8_encode(cp, buf));
}

// Decodes one code point and advances `p`; tolerant of truncation (gives U+FFFD).
inline uint32_t utf8_decode_one(const char*& p, const char* end) {
  auto b = static_cast<uint8_t>(*p++);
  if (b < 0x80) return b;
  int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = b & (0x3F >> n);
  for (int i = 0; i < n; ++i) {
    if (p >= end || (static_cast<uint8_t>(*p) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (static_cast<uint8_t>(*p++) & 0x3F);
  }
  return n ? cp : 0xFFFD;
}

}  // namespace tarnwick::vt::engine
