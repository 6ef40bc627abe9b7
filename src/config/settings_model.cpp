/*
 * Implements the small conversions and checks of the settings types, such as alignment to
 * placement factors and the mini mode's start choice to and from text. They keep no state, and
 * unusable text gives an empty result or false.
 */
#include <charconv>

#include "base/hex.hpp"
#include "config/location.hpp"
#include "config/settings.hpp"

namespace tarnwick::config::settings {

bool PathValue::operator==(const PathValue& o) const { return location::same_path(*this, o); }

std::pair<float, float> factors(Align a) {
  auto cell = static_cast<unsigned>(a);
  // Center is 4: column 1, row 1, giving (0.5, 0.5). BottomLeft is 6: column 0, row 2, giving (0,
  // 1).
  return {static_cast<float>(cell % 3) * 0.5f, static_cast<float>(cell / 3) * 0.5f};
}

std::optional<MiniStartup> MiniStartup::parse(std::string_view text) {
  if (text == "local") return MiniStartup{Kind::Local, 0};
  if (text == "center") return MiniStartup{Kind::Center, 0};
  constexpr std::string_view prefix = "connection:";
  if (text.size() < prefix.size() || text.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = text.substr(prefix.size());
  // std::from_chars does not accept a plus sign, so one is dropped here: "connection:+7" gives id
  // 7.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint64_t id = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // Catches numbers too large for 64 bits, which pass the digit check above.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return MiniStartup{Kind::Connection, id};
}

std::string MiniStartup::as_text() const {
  switch (kind) {
    case Kind::Local: return "local";
    case Kind::Center: return "center";
    case Kind::Connection: return "connection:" + std::to_string(id);
  }
  return "local";
}

bool is_separator(std::string_view name) {
  // substr stops at the end of a short name, so no length check is needed.
  return name == "separator" || name.substr(0, 10) == "separator:";
}

bool is_hex_color(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (char c : text.substr(1)) {
    if (base::hex_digit(c) < 0) return false;
  }
  return true;
}

}  // namespace tarnwick::config::settings
