#include "terminal/settings/typed.hpp"

#include <QString>

#include "config/settings.hpp"
#include "terminal/schemes/colors.hpp"

namespace tarnwick::settings::typed {

namespace {

// Unicode white space, as a user pasting from elsewhere may bring a no-break space along.
std::string_view trimmed(std::string_view text, std::string& keep) {
  keep =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
  return keep;
}

}  // namespace

std::optional<std::uint32_t> scrollback(std::string_view text) {
  std::string keep;
  std::string_view s = trimmed(text, keep);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Past the limit no later digit can bring it back; stop before the number can overflow.
    if (n > kMaxScrollback) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

std::optional<std::string_view> color(std::string_view text) {
  std::size_t b = 0, e = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  auto s = text.substr(b, e - b);
  if (!config::settings::is_hex_color(s)) return std::nullopt;
  return s;
}

}  // namespace tarnwick::settings::typed
