#pragma once

// JSON string literals, read and written the same way by every JSON reader and writer here. The
// readers word their errors differently (the vault keeps the words other programs use for its
// file), so decoding reports what went wrong and where, and each reader says it its own way.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace tarnwick::base {

enum class JsonStringFault {
  unterminated,       // the text ends before the closing quote
  control_character,  // a raw byte below 0x20
  bad_escape,         // an unknown letter after a backslash, or a non-hex digit in \uXXXX
  short_hex,          // the text ends within the four digits of a \u, all hex so far
  short_bad_hex,      // the text ends within the four digits of a \u, after a non-hex digit
  lone_surrogate,     // a low surrogate alone, or a high one followed by a \u that is not low
  unpaired_high,      // a high surrogate not followed by \u
};

struct JsonStringError {
  JsonStringFault fault;
  // Where the faulty piece starts: the control byte, the bad letter or digit, the first digit of
  // a \u cut short, the byte just after the surrogate's digits; the text's size when it ends.
  std::size_t at;
  // Just past the last byte looked at before the fault was certain (a reader that reports where
  // it stopped reading uses this).
  std::size_t end;
};

// Decodes the string literal whose opening quote is text[open], appending its content as UTF-8
// to `out`; returns the offset just past the closing quote. Surrogate pairs join into one code
// point; a surrogate that is not part of a pair is refused, so `out` is always valid UTF-8 when
// the literal's raw bytes are.
Result<std::size_t, JsonStringError> decode_json_string(std::string_view text, std::size_t open,
                                                        std::string& out);

// Appends `s` as a quoted literal: `"` and `\` escaped, control characters in their short form
// where JSON has one and as \u00xx otherwise; every other byte as it is.
void append_json_string(std::string& out, std::string_view s);

}  // namespace tarnwick::base
