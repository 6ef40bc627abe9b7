/*
 * Renders highlight spans as short ASCII text for comparison: marks takes the spans in the given
 * order and joins name_of's label with the covered text narrowed by ascii, while u16 widens a
 * literal into UTF-16 input.
 */
#pragma once

// Spans written as text, so a case reads like the coloured line it stands for:
// "Keyword[def] Function[f]".

#include <string>
#include <string_view>
#include <vector>

#include "highlight/spans.hpp"

namespace tarnwick::highlight::testing {

// Indexed by the enumerator's value, so the table must keep Kind's order.
inline const char* name_of(Kind k) {
  static const char* const names[] = {"Keyword",  "String",  "Escape",    "Number",  "Constant",
                                      "Builtin",  "Comment", "Function",  "Type",    "Property",
                                      "Operator", "Tag",     "Attribute", "Heading", "Emphasis",
                                      "Strong",   "Link",    "Literal"};
  return names[static_cast<int>(k)];
}

inline std::u16string u16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

inline std::string ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

inline std::string marks(std::u16string_view text, const std::vector<Span>& spans) {
  std::string out;
  for (const Span& s : spans) {
    if (!out.empty()) out += ' ';
    out += name_of(s.kind);
    out += '[';
    out += ascii(text.substr(s.start, s.end - s.start));
    out += ']';
  }
  return out;
}

}  // namespace tarnwick::highlight::testing
