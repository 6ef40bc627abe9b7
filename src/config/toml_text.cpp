/*
 * Renders single values as TOML source text. array and inline_table join values that are already
 * rendered, so callers must quote strings first, while string_array and key do that themselves
 * through quote.
 */
#include "config/toml_text.hpp"

#include <cmath>
#include <cstdio>

namespace tarnwick::config::toml_text {

std::string quote(std::string_view text) {
  std::string out = "\"";
  // An unsigned char keeps UTF-8 bytes from 0x80 up out of the c < 0x20 test; as negative values
  // they would be escaped instead of copied.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += items[i];
  }
  return out + "]";
}

std::string string_array(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  items.reserve(texts.size());
  for (const auto& t : texts) items.push_back(quote(t));
  return array(items);
}

std::string key(std::string_view k) {
  bool bare = !k.empty();
  for (char c : k) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_')) {
      bare = false;
    }
  }
  return bare ? std::string(k) : quote(k);
}

std::string inline_table(const std::vector<std::pair<std::string, std::string>>& members) {
  if (members.empty()) return "{}";
  std::string out = "{ ";
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ", ";
    out += key(members[i].first) + " = " + members[i].second;
  }
  return out + " }";
}

std::string boolean(bool b) { return b ? "true" : "false"; }

std::string integer(int64_t v) { return std::to_string(v); }

std::string decimal(float v) {
  double d = v;
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  // The bound keeps the cast inside int64_t: 3.0 gives "3", while larger whole values fall through
  // to "%.1f".
  if (d == std::trunc(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<int64_t>(d));
  // 0.25 becomes 2.5, rounds to 3 and prints as "0.3"; "%.1f" alone would round that exact tie to
  // even and print "0.2".
  double tenths = std::round(d * 10.0);  // std::round is half away from zero
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
  return buf;
}

}  // namespace tarnwick::config::toml_text
