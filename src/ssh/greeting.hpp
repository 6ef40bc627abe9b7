#pragma once

// The first bytes a server sends, kept so that a failed handshake can tell "this port speaks
// another protocol" from "an SSH server hung up".

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace tarnwick::ssh::greeting {

// Enough for the version line and the server's key-exchange offer, read when a server hangs up
// during the handshake.
inline constexpr std::size_t kRecorded = 16 * 1024;

// Whether recorded bytes show a peer that is not an SSH server.
bool not_ssh(std::string_view recorded);

class Greeting {
 public:
  // Keeps bytes until `kRecorded` are held.
  void record(std::string_view bytes) {
    std::lock_guard lock(mu_);
    if (bytes_.size() >= kRecorded) return;
    bytes_.append(bytes.substr(0, kRecorded - bytes_.size()));
  }
  std::string bytes() const {
    std::lock_guard lock(mu_);
    return bytes_;
  }
  bool not_ssh() const { return greeting::not_ssh(bytes()); }

 private:
  mutable std::mutex mu_;
  std::string bytes_;
};

}  // namespace tarnwick::ssh::greeting
