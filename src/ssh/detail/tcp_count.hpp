#pragma once

// What the kernel counts on a TCP connection, read apart from asio: the system headers asio
// includes clash with the kernel's own definition of that record.

#include <cstdint>
#include <optional>

namespace tarnwick::ssh::detail {

// Bytes received so far on the connected TCP socket `fd`; nothing when the system cannot say.
std::optional<std::uint64_t> tcp_bytes_received(int fd);

}  // namespace tarnwick::ssh::detail
