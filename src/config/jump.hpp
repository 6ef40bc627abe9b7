#pragma once

// How a saved connection reaches its server through other machines, and the typed form of
// such a route.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::config {

struct Jump {
  // Through another saved connection, which may itself have a jump setting.
  struct Saved {
    uint64_t id = 0;
    bool operator==(const Saved&) const = default;
  };
  // Hops typed as text; kept as typed and parsed wherever it is used.
  struct Manual {
    std::string hops;
    bool operator==(const Manual&) const = default;
  };
  std::variant<Saved, Manual> value;

  static Jump saved(uint64_t id) { return Jump{Saved{id}}; }
  static Jump manual(std::string hops) { return Jump{Manual{std::move(hops)}}; }
  bool operator==(const Jump&) const = default;
};

namespace network {

struct Hop {
  std::optional<std::string> user;
  std::string host;  // an IPv6 address without its brackets
  uint16_t port = 22;
  bool operator==(const Hop&) const = default;
};

// The trimmed piece that is not an address, or the empty text when no hop was typed.
struct BadHop {
  std::string hop;
  bool operator==(const BadHop&) const = default;
};

// Comma-separated addresses, first hop first; at least one hop on success.
base::Result<std::vector<Hop>, BadHop> parse_hops(std::string_view text);

}  // namespace network
}  // namespace tarnwick::config
