#pragma once
// Line splitting shared by the line-by-line scheme readers.

#include <string_view>
#include <vector>

namespace tarnwick::schemes::formats::text {

// The lines of `text`, split at line feeds, a carriage return before one dropped.
inline std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (true) {
    const auto at = text.find('\n');
    auto line = text.substr(0, at);
    if (at != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    out.push_back(line);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

}  // namespace tarnwick::schemes::formats::text
