/*
 * Decides whether a connection passes a connect trigger's filter. The protocol must be listed,
 * while empty groups or names let anything through; otherwise the group must be equal to an entry
 * and the name must match one wildcard pattern.
 */
#include <optional>

#include "base/utf8.hpp"
#include "config/extensions.hpp"

namespace tarnwick::config::extensions {
bool wildcard(std::string_view pattern_text, std::string_view text_bytes) {
  const std::u32string pattern = base::decode_utf8(pattern_text);
  const std::u32string text = base::decode_utf8(text_bytes);
  std::size_t p = 0, t = 0;
  std::optional<std::pair<std::size_t, std::size_t>> star;  // pattern position, text position
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      // Remembers the star, which at first stands for no text.
      star = {p, t};
      ++p;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star) {
      // On a mismatch the last star takes one more character and matching resumes behind it: "*ab"
      // on "aab" fails at the second a, then matches from there.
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
