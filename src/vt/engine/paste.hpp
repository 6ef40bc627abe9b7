#pragma once

// Pasted text and colour-scheme reports, the two encoders that need no terminal state.

#include <cstddef>
#include <span>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine {

// Room that paste_encode needs for `len` bytes of text: it never expands the text beyond this.
constexpr size_t paste_encoded_capacity(size_t len) { return 2 * len + 16; }

// Makes pasted text safe to send: ESC, the C0 controls other than HT, CR and LF, DEL and the C1
// controls (U+0080..U+009F) are removed, so the text can neither end bracketed paste early nor
// run commands through control sequences. Without bracketed paste LF and CRLF become CR (what
// the Enter key sends). `text` may be changed in place. Fails with out_of_space (and the needed
// size in `written`) when `out` is smaller than needed.
Status paste_encode(std::span<char> text, bool bracketed, std::span<char> out, size_t& written);

// The mode 2031 report: CSI ? 997 ; 1 n when dark, CSI ? 997 ; 2 n when light.
Status color_scheme_report_encode(bool dark, std::span<char> out, size_t& written);

}  // namespace tarnwick::vt::engine
