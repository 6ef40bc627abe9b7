// Sample terminal lines as text with colour escapes, and "#RRGGBB" colour texts.

#include "terminal/ui/look.hpp"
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
  // One reader of "#RRGGBB" for the kit and the workspace, so both refuse the same texts.
  if (auto c = ui::look::parse_hex(text)) return c->value;
  return std::nullopt;
}

}  // namespace tarnwick::workspace
