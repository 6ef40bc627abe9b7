#pragma once

#include <cstdint>

namespace tarnwick::pty::serial::detail {

// 0 on success, -1 with errno set.
int set_speed(int fd, std::uint32_t baud);
int get_speed(int fd, std::uint32_t& in, std::uint32_t& out);

}  // namespace tarnwick::pty::serial::detail
