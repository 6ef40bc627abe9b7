#include "base/json_string.hpp"

#include <fmt/format.h>

#include "base/hex.hpp"
#include "base/utf8.hpp"

namespace tarnwick::base {
namespace {

bool is_high(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The four digits of a \u escape starting at `at`.
Result<char32_t, JsonStringError> hex4(std::string_view s, std::size_t at) {
  // Too few bytes left: the scan tells a text that is merely cut short from one that already holds
  // a non-hex digit.
  if (at + 4 > s.size()) {
    for (std::size_t i = at; i < s.size(); ++i) {
      if (hex_digit(s[i]) < 0)
        return err(JsonStringError{JsonStringFault::short_bad_hex, at, i + 1});
    }
    return err(JsonStringError{JsonStringFault::short_hex, at, s.size()});
  }
  char32_t u = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    int h = hex_digit(s[i]);
    if (h < 0) return err(JsonStringError{JsonStringFault::bad_escape, i, i + 1});
    // Each digit shifts the earlier ones up by four bits: "00e9" ends as 0xE9.
    u = u << 4 | static_cast<char32_t>(h);
  }
  return u;
}

char simple_escape(char e) {
  switch (e) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    // Zero marks an unknown letter; no valid short escape decodes to it.
    default: return 0;
  }
}

}  // namespace

Result<std::size_t, JsonStringError> decode_json_string(std::string_view s, std::size_t open,
                                                        std::string& out) {
  const std::size_t n = s.size();
  std::size_t i = open + 1;
  for (;;) {
    if (i >= n) return err(JsonStringError{JsonStringFault::unterminated, n, n});
    auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') return i + 1;
    if (c < 0x20) return err(JsonStringError{JsonStringFault::control_character, i, i + 1});
    if (c != '\\') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (++i >= n) return err(JsonStringError{JsonStringFault::unterminated, n, n});
    const char e = s[i++];
    if (e != 'u') {
      char plain = simple_escape(e);
      if (!plain) return err(JsonStringError{JsonStringFault::bad_escape, i - 1, i});
      out += plain;
      continue;
    }
    auto unit = hex4(s, i);
    if (!unit) return err(unit.error());
    i += 4;
    char32_t cp = *unit;
    // The offset is already past the four digits here, which is where this fault is reported.
    if (is_low(cp)) return err(JsonStringError{JsonStringFault::lone_surrogate, i, i});
    if (is_high(cp)) {
      // How far a reader gets looking for the `\u` that must follow.
      std::size_t seen = i;
      // Steps past one byte, and past a second only if the first is a backslash, never beyond the
      // end of the text.
      if (seen < n && s[seen++] == '\\' && seen < n) ++seen;
      if (s.substr(i, 2) != "\\u")
        return err(JsonStringError{JsonStringFault::unpaired_high, i, seen});
      auto low = hex4(s, i + 2);
      if (!low) return err(low.error());
      i += 6;
      if (!is_low(*low)) return err(JsonStringError{JsonStringFault::lone_surrogate, i, i});
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
    }
    append_utf8(out, cp);
  }
}

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        // The cast matters where char is signed: bytes of multi-byte UTF-8 would be negative there
        // and be taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20)
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        else
          out += c;
    }
  }
  out += '"';
}

}  // namespace tarnwick::base
