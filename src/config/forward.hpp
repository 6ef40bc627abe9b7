#pragma once

// One port-forwarding rule of a saved SSH connection.

#include <cstdint>
#include <string>

#include "base/result.hpp"

namespace tarnwick::config {

namespace network {
// Where a rule listens when the file does not say.
inline const char* loopback() { return "127.0.0.1"; }
}  // namespace network

enum class ForwardKind : uint8_t { Local, Dynamic, Remote };

enum class ForwardProblem : uint8_t { Port, Target };

struct Forward {
  uint64_t id = 0;
  ForwardKind kind = ForwardKind::Local;
  std::string bind = network::loopback();
  uint16_t port = 0;
  std::string to_host;
  uint16_t to_port = 0;
  bool auto_start = true;
  std::string note;

  // What the rule form must fix before the rule can be saved.
  base::Result<void, ForwardProblem> check() const;

  bool operator==(const Forward&) const = default;
};

}  // namespace tarnwick::config
