#include <cstdint>

#include "config/extensions.hpp"

namespace tarnwick::config::extensions {
namespace {

// The text as Unicode scalar values; invalid bytes stand for themselves.
std::u32string scalars(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    char32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace

bool wildcard(std::string_view pattern_text, std::string_view text_bytes) {
  const std::u32string pattern = scalars(pattern_text), text = scalars(text_bytes);
  std::size_t p = 0, t = 0;
  std::optional<std::pair<std::size_t, std::size_t>> star;  // pattern position, text position
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      star = {p, t};
      ++p;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star) {
      p = star->first + 1;
      t = ++star->second;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool ConnectFilter::matches(std::string_view name, std::string_view group,
                            std::string_view protocol) const {
  auto has = [](const std::vector<std::string>& list, std::string_view v) {
    for (const auto& e : list)
      if (e == v) return true;
    return false;
  };
  if (!has(protocols, protocol)) return false;
  if (!groups.empty() && !has(groups, group)) return false;
  if (names.empty()) return true;
  for (const auto& pattern : names)
    if (wildcard(pattern, name)) return true;
  return false;
}

}  // namespace tarnwick::config::extensions
