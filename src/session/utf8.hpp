#pragma once

// UTF-8 decoding for the session module's text handling. Internal.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::session::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `pos`, advancing it. An invalid or overlong sequence, a surrogate or
// a value past U+10FFFF gives U+FFFD and skips one byte. When the bytes end in the middle of a
// sequence that could still be valid, `incomplete` is set and `pos` is left unchanged.
char32_t next(std::string_view s, size_t& pos, bool& incomplete);

void append(std::string& out, char32_t c);

inline bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

bool is_space(char32_t c);

}  // namespace tarnwick::session::utf8

namespace tarnwick::session::utf8 {
// The text without Unicode white space at either end.
std::string_view trim(std::string_view s);
std::string_view trim_end(std::string_view s);
}  // namespace tarnwick::session::utf8
