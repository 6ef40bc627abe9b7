#pragma once

// The operating system's error number behind an error code, where it is one: the interface
// words such errors by that number. A resolver's, a TLS library's or asio's own codes give 0,
// since their values would name some unrelated errno; they are worded by their kind instead.

#include <system_error>

namespace tarnwick::base {

inline int errno_of(const std::error_code& ec) {
  if (!ec) return 0;
  const auto& c = ec.category();
  return c == std::system_category() || c == std::generic_category() ? ec.value() : 0;
}

}  // namespace tarnwick::base
