#pragma once

// Text that a peer chose (a server's disconnect message, a proxy's status line, a jump host's
// refusal, a login's questions) made fit to be shown in a terminal, a dialog or a log. It is
// cleaned once, where it enters, so that nothing downstream has to know whom it came from.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::base {

inline constexpr std::size_t kPeerTextMax = 512;
inline constexpr std::size_t kPeerLinesMax = 8;

// Valid UTF-8 (repaired as `lossy_utf8` does) in which every C0 and C1 control, DEL and ESC
// became U+FFFD, and so did the bidirectional embeddings, overrides and isolates (U+202A to
// U+202E, U+2066 to U+2069) that make "gnp.tnemucod" read as "document.png"; a longer result
// than `kPeerTextMax` bytes is cut at a character boundary so that, with a closing "…", it
// takes `kPeerTextMax` bytes at most.
std::string peer_text(std::string_view raw);

// The same for a text of several lines: a line feed (or CR LF) stays a line break, every other
// control is replaced; trailing empty lines go, at most `kPeerLinesMax` lines stay (the last
// kept one ends in "…" when some were dropped), and the whole takes `kPeerTextMax` bytes at most.
std::string peer_lines(std::string_view raw);

}  // namespace tarnwick::base
