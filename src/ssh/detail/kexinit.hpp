#pragma once

// The server's first key-exchange offer, read from the bytes it sent before any encryption.
// A server that finds nothing in common hangs up at once; whether the library has read its offer
// by then depends on how the two sides' packets cross. The offer itself says which class of
// algorithm had nothing in common, however they crossed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/tuning.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh::detail {

// The server's name lists in KEXINIT order (key exchange, host key, the two ciphers, the two
// MACs, the two compressions), from the raw bytes it sent: its version line, then the packet.
// None when the bytes do not hold a whole KEXINIT.
std::optional<std::vector<std::vector<std::string>>> server_kexinit(std::string_view received);

// The first class of algorithm where the server's lists and our offer share no name, as the
// close reason says it; none when every class has one in common.
std::optional<close::NoCommonAlgorithm> no_common(
    const std::vector<std::vector<std::string>>& theirs, const tuning::Algorithms& ours,
    bool legacy);

}  // namespace tarnwick::ssh::detail
