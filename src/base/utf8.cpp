#include "base/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace tarnwick::base {
namespace {

// The length a lead byte announces and the range its second byte must fall in (no overlongs, no
// surrogates, nothing past U+10FFFF); false for a byte that cannot start a sequence.
bool lead(uint8_t c, size_t& n, uint8_t& lo, uint8_t& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return false;
  }
  return true;
}

// Length of the well-formed sequence at the start of `s`, or 0 when it is ill-formed.
// Follows the Unicode table of well-formed byte sequences.
size_t sequence_length(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  if (b(0) < 0x80) return 1;
  size_t n;
  uint8_t lo, hi;
  if (!lead(b(0), n, lo, hi)) return 0;
  if (s.size() < 2 || b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i) {
    if (i >= s.size() || b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return n;
}

// How many bytes one replacement character stands for: the longest prefix of a valid sequence
// (the "maximal subpart" practice), at least one byte.
size_t invalid_span(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  size_t n;
  uint8_t lo, hi;
  if (!lead(b(0), n, lo, hi)) return 1;
  size_t i = 1;
  if (i < s.size() && b(i) >= lo && b(i) <= hi) {
    ++i;
    while (i < n && i < s.size() && b(i) >= 0x80 && b(i) <= 0xBF) ++i;
  }
  return i;
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Well-formed bytes are copied in runs: a command's megabytes of output are mostly ASCII.
  size_t run = 0, at = 0;
  while (at < bytes.size()) {
    if (static_cast<uint8_t>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const size_t n = sequence_length(bytes.substr(at));
    if (n != 0) {
      at += n;
      continue;
    }
    out.append(bytes.substr(run, at - run));
    out += "\xEF\xBF\xBD";
    at += invalid_span(bytes.substr(at));
    run = at;
  }
  out.append(bytes.substr(run));
  return out;
}

std::optional<size_t> invalid_utf8_at(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    // Runs of ASCII, the bulk of most texts, go eight bytes at a time: a file of 50 MiB is
    // checked before it opens.
    while (at + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      if (word & 0x8080808080808080ull) break;
      at += 8;
    }
    if (at == bytes.size()) break;
    size_t n = sequence_length(bytes.substr(at));
    if (n == 0) return at;
    at += n;
  }
  return std::nullopt;
}

bool valid_utf8(std::string_view bytes) { return !invalid_utf8_at(bytes); }

std::u32string decode_utf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    size_t n = sequence_length(bytes);
    if (n == 0) {
      out += U'\uFFFD';
      bytes.remove_prefix(invalid_span(bytes));
      continue;
    }
    auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(bytes[i])); };
    char32_t cp = n == 1 ? b(0) : b(0) & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(i) & 0x3F);
    out += cp;
    bytes.remove_prefix(n);
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace tarnwick::base
