#include <cstdint>

#include "base/hex.hpp"
#include "vt/terminal.hpp"
#include "vt/utf8.hpp"

namespace tarnwick::vt {
namespace {

// A decoded directory goes into the view's state, a tab title and the next shell's working
// directory; a control character there (an escaped NUL, newline or ESC) could cut the path
// short or reach a terminal as a sequence, so such a path is refused.
bool has_control(std::string_view utf8_text) {
  for (size_t i = 0; i < utf8_text.size(); ++i) {
    const auto b = static_cast<uint8_t>(utf8_text[i]);
    if (b < 0x20 || b == 0x7F) return true;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    if (b == 0xC2 && i + 1 < utf8_text.size()) {
      const auto next = static_cast<uint8_t>(utf8_text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> Terminal::pwd_path(std::string_view text) {
  std::string_view path;
  if (text.starts_with("file://")) {
    const std::string_view rest = text.substr(7);
    // The host part is ignored: whatever machine the shell names, the path is what we can use.
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    path = rest.substr(slash);
  } else {
    if (text.empty() || text.front() != '/') return std::nullopt;
    path = text;
  }

  std::string decoded;
  decoded.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      const int hi = base::hex_digit(path[i + 1]);
      const int lo = base::hex_digit(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        decoded.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    decoded.push_back(path[i]);
  }
  if (!utf8::valid(decoded) || has_control(decoded)) return std::nullopt;
  return decoded;
}

}  // namespace tarnwick::vt
