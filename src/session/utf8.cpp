/*
 * Converts between UTF-8 bytes and code points, and trims Unicode white space by stepping through
 * text with the same decoder. The decoder keeps no state: the caller holds the position and must
 * handle a character cut off by the end of the bytes. Both trims treat such a cut as text to keep.
 */
#include "session/utf8.hpp"

namespace tarnwick::session::utf8 {

// `pos` must be below `s.size()`: the first byte is read without a check.
char32_t next(std::string_view s, size_t& pos, bool& incomplete) {
  incomplete = false;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t len;
  char32_t c;
  char32_t min;
  // C0 and C1 could only start overlong forms, so they fall to the last branch with stray
  // continuation bytes.
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    len = 2, c = b0 & 0x1f, min = 0x80;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    len = 3, c = b0 & 0x0f, min = 0x800;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  for (size_t k = 1; k < len; ++k) {
    if (pos + k >= s.size()) {
      incomplete = true;
      return kReplacement;
    }
    unsigned char b = byte(pos + k);
    if ((b & 0xc0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: E2 41
      // gives U+FFFD, then "A".
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3f);
    // Reject overlong forms and surrogates as soon as the second byte shows them, so that a
    // chunk ending there is not held back as "incomplete".
    if (k == 1) {
      // The lowest value the sequence can still reach, with the missing bits as zeros: ED A0 gives
      // 0xD800, a surrogate.
      char32_t top = c << (6 * (len - 2));
      if ((len == 3 && (top < 0x800 || (top >= 0xd800 && top <= 0xdfff))) ||
          (len == 4 && (top < 0x10000 || top > 0x10ffff))) {
        ++pos;
        return kReplacement;
      }
    }
  }
  if (c < min) {
    ++pos;
    return kReplacement;
  }
  pos += len;
  return c;
}

// The lead byte takes the top bits and each later byte six more: U+20AC becomes E2 82 AC.
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}

bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

}  // namespace tarnwick::session::utf8

namespace tarnwick::session::utf8 {

std::string_view trim_end(std::string_view s) {
  // Walk forward, remembering where the last character that is not white space ended.
  size_t pos = 0, keep = 0;
  while (pos < s.size()) {
    bool incomplete;
    char32_t c = next(s, pos, incomplete);
    // `next` has not moved `pos` here, so going on would loop forever.
    if (incomplete) return s;
    if (!is_space(c)) keep = pos;
  }
  return s.substr(0, keep);
}

std::string_view trim(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    // Decodes on a copy, so `pos` stays at the start of the first character to keep.
    size_t p = pos;
    bool incomplete;
    char32_t c = next(s, p, incomplete);
    if (incomplete || !is_space(c)) break;
    pos = p;
  }
  return trim_end(s.substr(pos));
}

}  // namespace tarnwick::session::utf8
