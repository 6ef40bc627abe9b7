#pragma once

// UTF-8 checks and repairs shared by every reader of outside text (files, paths, protocol
// strings), so they all agree on what counts as valid: the Unicode table of well-formed
// sequences, with no overlongs and no surrogates.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::base {

// The text with every invalid UTF-8 sequence replaced by U+FFFD, one replacement for each
// maximal invalid subpart.
std::string lossy_utf8(std::string_view bytes);

bool valid_utf8(std::string_view bytes);
// The offset of the first byte that is not part of a valid sequence, if any.
std::optional<std::size_t> invalid_utf8_at(std::string_view bytes);

// The text's code points; each maximal invalid subpart becomes one U+FFFD, as in lossy_utf8.
std::u32string decode_utf8(std::string_view bytes);

// Appends the encoding of a code point; callers have already refused surrogates and values past
// U+10FFFF.
void append_utf8(std::string& out, char32_t cp);

}  // namespace tarnwick::base
