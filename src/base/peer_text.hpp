#pragma once

// Text that a peer chose (a server's disconnect message, a proxy's status line, a jump host's
// refusal) made fit to be shown in a terminal or written to a log. It is cleaned once, where it
// enters, so that nothing downstream has to know whom it came from.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::base {

inline constexpr std::size_t kPeerTextMax = 512;

// Valid UTF-8 (repaired as `lossy_utf8` does) in which every C0 and C1 control, DEL and ESC
// became U+FFFD; a longer result than `kPeerTextMax` bytes is cut at a character boundary so
// that, with a closing "…", it takes `kPeerTextMax` bytes at most.
std::string peer_text(std::string_view raw);

}  // namespace tarnwick::base
