#include "terminal/schemes/colors.hpp"

namespace tarnwick::schemes {

namespace {

bool blank_or_quote(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'';
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint32_t> parse_color(std::string_view t) {
  while (!t.empty() && blank_or_quote(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank_or_quote(t.back())) t.remove_suffix(1);
  if (t.starts_with('#'))
    t.remove_prefix(1);
  else if (t.starts_with("0x") || t.starts_with("0X"))
    t.remove_prefix(2);
  if (t.size() != 3 && t.size() != 6) return std::nullopt;
  uint32_t v = 0;
  for (char c : t) {
    const int d = hex(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<uint32_t>(d);
    if (t.size() == 3) v = (v << 4) | static_cast<uint32_t>(d);
  }
  return v;
}

}  // namespace tarnwick::schemes
