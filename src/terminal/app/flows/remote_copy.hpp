#pragma once

// A program in a terminal asking to put text on this computer's clipboard (OSC 52): what the
// question shows of the text, whether to write, drop or ask, and the write itself.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.hpp"

namespace tarnwick::app::remote_copy {

inline constexpr std::size_t PREVIEW_LINES = 6;
inline constexpr std::size_t PREVIEW_CHARS = 300;

// At most six lines and 300 characters of the text, control characters made visible, "…" where
// it was cut. Characters are Unicode scalar values.
std::string preview(std::string_view text);
// The number of characters of the whole text.
std::size_t char_count(std::string_view text);

// Writes the whole text unchanged to the primary selection or the clipboard.
void write_clipboard(const std::string& text, bool primary);

// What one request leads to.
enum class Verdict {
  Write,
  Drop,         // silently
  TellBlocked,  // the once-a-run notice that remote copy is off
  TooLarge,     // the notice that the text was over the limit
  Ask,
};

enum class Grant { Ask, Allow, Deny };

// `grant`: the remembered choice for the key (a run's answer already folded in); `has_key`:
// whether the request names a connection or the local terminals; `has_text`: false when the
// program went over the size limit.
Verdict decide(config::settings::RemoteCopy policy, Grant grant, bool has_key, bool has_text);

}  // namespace tarnwick::app::remote_copy
