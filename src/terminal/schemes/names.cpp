#include "terminal/schemes/names.hpp"

#include <cstddef>

namespace tarnwick::schemes {

namespace {

// The length of the white-space character that starts `t`, or 0.
std::size_t space_at_front(std::string_view t) {
  if (t.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  const unsigned char c = b(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && t.size() >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
  if (c == 0xE1 && t.size() >= 3 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && t.size() >= 3) {
    const unsigned char c1 = b(1), c2 = b(2);
    if (c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
    if (c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
  }
  if (c == 0xE3 && t.size() >= 3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  return 0;
}

// The length of the white-space character that ends `t`, or 0.
std::size_t space_at_back(std::string_view t) {
  for (std::size_t n = 1; n <= 3 && n <= t.size(); ++n) {
    const auto tail = t.substr(t.size() - n);
    if (space_at_front(tail) == n) return n;
  }
  return 0;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view trim(std::string_view t) {
  while (std::size_t n = space_at_front(t)) t.remove_prefix(n);
  while (std::size_t n = space_at_back(t)) t.remove_suffix(n);
  return t;
}

std::size_t space_length(std::string_view t) { return space_at_front(t); }

std::string_view trim_front(std::string_view t) {
  while (std::size_t n = space_at_front(t)) t.remove_prefix(n);
  return t;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace tarnwick::schemes
