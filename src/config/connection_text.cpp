/*
 * Walks UTF-8 one character at a time through next() and asks ICU for the properties of each, so
 * offsets and lengths are in bytes but never split a valid character. Full lower-casing goes by
 * way of UTF-16, which ICU's case mapping works on. The ascii_ functions and port_number look at
 * bytes only.
 */
#include "config/connection_text.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

namespace tarnwick::config::text {
namespace {

// Decodes one character at `i`; an invalid sequence yields a negative code point.
UChar32 next(std::string_view s, size_t& i) {
  UChar32 c;
  int32_t pos = static_cast<int32_t>(i);
  // U8_NEXT reads the byte at pos before comparing with the length, so `i` must be below s.size().
  // It moves at least one byte even on bad input, which is what ends the loops below.
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), pos, static_cast<int32_t>(s.size()), c);
  i = static_cast<size_t>(pos);
  return c;
}

bool space(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

}  // namespace

// `at` must lie inside the text. `len` gets the character's byte length whether or not it is a
// space: a no-break space gives true and 2.
bool is_space_at(std::string_view s, size_t at, size_t* len) {
  size_t i = at;
  UChar32 c = next(s, i);
  if (len) *len = i - at;
  return space(c);
}

size_t find_space(std::string_view s, size_t from) {
  size_t i = from;
  while (i < s.size()) {
    size_t at = i;
    if (space(next(s, i))) return at;
  }
  return std::string_view::npos;
}

std::string_view trim(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t i = begin;
    if (!space(next(s, i))) break;
    begin = i;
  }
  // `end` moves only past non-space characters, so inner spaces stay. For " a b " begin is 1 and
  // end goes to 2 and then 4, giving "a b"; a blank text leaves both at its size and gives an
  // empty view.
  size_t end = begin;
  size_t i = begin;
  while (i < s.size()) {
    if (!space(next(s, i))) end = i;
  }
  return s.substr(begin, end - begin);
}

bool has_space(std::string_view s) { return find_space(s) != std::string_view::npos; }

std::string lower(std::string_view s) {
  if (s.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t len16 = 0;
  u_strFromUTF8WithSub(nullptr, 0, &len16, s.data(), static_cast<int32_t>(s.size()), 0xFFFD,
                       nullptr, &status);
  // The first call only measures and reports a buffer overflow by design. ICU functions do nothing
  // when entered with a failure status, so it must be cleared before the real conversion.
  status = U_ZERO_ERROR;
  std::vector<UChar> in(static_cast<size_t>(len16) + 1);
  u_strFromUTF8WithSub(in.data(), len16 + 1, &len16, s.data(), static_cast<int32_t>(s.size()),
                       0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return ascii_lower(s);
  // Lower-casing can lengthen a text, as "İ" becomes two UTF-16 units, hence the spare room.
  std::vector<UChar> out(static_cast<size_t>(len16) * 3 + 4);
  status = U_ZERO_ERROR;
  int32_t n =
      u_strToLower(out.data(), static_cast<int32_t>(out.size()), in.data(), len16, "", &status);
  if (U_FAILURE(status)) return ascii_lower(s);
  // One UTF-16 unit needs at most three bytes of UTF-8; a surrogate pair needs four for two units.
  std::string result(static_cast<size_t>(n) * 3 + 4, '\0');
  int32_t len8 = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &len8, out.data(), n, &status);
  if (U_FAILURE(status)) return ascii_lower(s);
  result.resize(static_cast<size_t>(len8));
  return result;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// An empty text passes, so callers that need content must check for it.
bool all_alnum_or(std::string_view s, std::string_view extra) {
  size_t i = 0;
  while (i < s.size()) {
    UChar32 c = next(s, i);
    if (c < 0) return false;
    // The range test must come before the cast: U+202D cut down to a char is '-', and would match
    // an `extra` holding a hyphen.
    if (c < 0x80 && extra.find(static_cast<char>(c)) != std::string_view::npos) continue;
    if (u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_isdigit(c) ||
        u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE) {
      continue;
    }
    return false;
  }
  return true;
}

std::optional<uint16_t> port_number(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint32_t>(c - '0');
    // Testing after each digit keeps v at 655359 or less, so long input cannot wrap around.
    // "65536" is refused at its last digit, while "0022" gives 22.
    if (v > 65535) return std::nullopt;
  }
  return static_cast<uint16_t>(v);
}

}  // namespace tarnwick::config::text
