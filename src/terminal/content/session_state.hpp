#pragma once

// The state of the session behind a tab, and how a refused login is classified.

#include <cstdint>
#include <optional>
#include <variant>

#include "ssh/types.hpp"

namespace tarnwick::content {

struct SessionState {
  struct Connecting {
    bool operator==(const Connecting&) const = default;
  };
  struct Authenticating {
    bool operator==(const Authenticating&) const = default;
  };
  struct Connected {
    bool operator==(const Connected&) const = default;
  };
  struct Ended {
    ssh::CloseReason reason;
    bool operator==(const Ended&) const = default;
  };
  std::variant<Connecting, Authenticating, Connected, Ended> v;

  bool operator==(const SessionState&) const = default;
  // Connecting, authenticating or connected: closing such a tab asks first.
  bool live() const { return !std::holds_alternative<Ended>(v); }
  const ssh::CloseReason* ended() const {
    auto* e = std::get_if<Ended>(&v);
    return e ? &e->reason : nullptr;
  }
};

// Whose login was refused, when a session ended because of a refusal.
struct Rejected {
  struct Own {
    bool operator==(const Own&) const = default;
  };
  struct Hop {
    std::optional<std::uint64_t> id;  // the jump host's saved connection
    bool operator==(const Hop&) const = default;
  };
  std::variant<Own, Hop> v;
  bool operator==(const Rejected&) const = default;

  // Looks through jump-host failures, so the hop named is the innermost one refused.
  static std::optional<Rejected> of(const ssh::CloseReason& reason);
};

}  // namespace tarnwick::content
