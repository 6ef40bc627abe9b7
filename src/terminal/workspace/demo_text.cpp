// Sample terminal lines as text with colour escapes, and "#RRGGBB" colour texts.

#include <cctype>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

std::string vt_line(const model::Line& segments) {
  std::string out;
  for (const auto& s : segments) {
    if (!s.color) {
      out += s.text;
      continue;
    }
    // 0-7 are the normal foreground colours 30-37; 8-15 the bright ones, 90-97.
    unsigned c = *s.color;
    out += "\x1b[" + std::to_string(c <= 7 ? 30 + c : 82 + c) + "m" + s.text + "\x1b[0m";
  }
  return out;
}

std::optional<std::uint32_t> parse_hex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (char ch : text.substr(1)) {
    int v;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    else return std::nullopt;
    rgb = rgb * 16 + static_cast<std::uint32_t>(v);
  }
  return (rgb << 8) | 0xFF;
}

}  // namespace tarnwick::workspace
