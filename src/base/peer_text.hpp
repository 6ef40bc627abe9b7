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

// The length of the control that starts at byte `i` of `text`, or 0: a C0 or C1 control, DEL,
// or a bidirectional control (the embeddings, overrides and isolates U+202A to U+202E and
// U+2066 to U+2069, the marks U+200E, U+200F and U+061C) that makes "gnp.tnemucod" read as
// "document.png". `text` need not be valid UTF-8: a byte that only looks like the start of
// one of these is no control.
std::size_t control_at(std::string_view text, std::size_t i);

// Valid UTF-8 (repaired as `lossy_utf8` does) in which every control of `control_at` became
// U+FFFD; a longer result
// than `kPeerTextMax` bytes is cut at a character boundary so that, with a closing "…", it
// takes `kPeerTextMax` bytes at most.
std::string peer_text(std::string_view raw);

// A name a peer chose (a remote file, a host in a known_hosts file) as it is shown in a list:
// valid UTF-8 in which C0 controls and DEL became their Control Pictures (U+2400 to U+241F,
// U+2421), so "a\nb" stays told apart from "a b", and C1 and bidirectional controls U+FFFD.
// Never cut: a list elides what does not fit.
std::string peer_name(std::string_view raw);

// The same for a text of several lines: a line feed (or CR LF) stays a line break, every other
// control is replaced; trailing empty lines go, at most `kPeerLinesMax` lines stay (the last
// kept one ends in "…" when some were dropped), and the whole takes `kPeerTextMax` bytes at most.
std::string peer_lines(std::string_view raw);

}  // namespace tarnwick::base
