#pragma once
// Counting what a server wrote to its log.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

namespace tarnwick::testing {

// How often `needle` occurs in `text`.
inline std::size_t occurrences(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

// sshd writes a login's "Accepted …" line from its monitor, which hears of it from the
// unprivileged child over a socket: the client can be logged in, and the test on its next step,
// before the line is in the log. A count taken right after a login waits for the lines the test
// expects, up to `patience`; more than those still show as a wrong count.
template <class Peer>
std::size_t logged(const Peer& peer, std::string_view needle, std::size_t expected,
                   std::chrono::milliseconds patience = std::chrono::seconds(10)) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const std::size_t n = occurrences(peer.log(), needle);
    if (n >= expected || std::chrono::steady_clock::now() >= give_up) return n;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tarnwick::testing
