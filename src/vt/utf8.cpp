#include "vt/utf8.hpp"

#include <cstdint>

namespace tarnwick::vt::utf8 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence at `i`, or 0 with `bad` set to the length of the maximal
// invalid subpart to replace (at least 1).
size_t sequence(std::string_view s, size_t i, size_t& bad) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t need = 0;
  uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  size_t k = 1;
  for (; k <= need; ++k) {
    if (i + k >= s.size()) break;
    const uint8_t b = byte(i + k);
    const uint8_t min = k == 1 ? lo : 0x80;
    const uint8_t max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) break;
  }
  if (k == need + 1) return need + 1;
  bad = k;
  return 0;
}

}  // namespace

bool valid(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t bad = 0;
    const size_t n = sequence(bytes, i, bad);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void assign_lossy(std::string& out, std::string_view bytes) {
  // Almost everything is valid; copy it whole so the common path reuses `out`'s storage.
  size_t i = 0;
  for (; i < bytes.size();) {
    size_t bad = 0;
    const size_t n = sequence(bytes, i, bad);
    if (n == 0) break;
    i += n;
  }
  if (i == bytes.size()) {
    out.assign(bytes);
    return;
  }
  out.assign(bytes.substr(0, i));
  while (i < bytes.size()) {
    size_t bad = 0;
    const size_t n = sequence(bytes, i, bad);
    if (n == 0) {
      out.append(kReplacement);
      i += bad;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
}

}  // namespace tarnwick::vt::utf8
