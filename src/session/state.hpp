#pragma once

// What a tab knows of the session behind it, and who refused a login when one was refused.

#include <cstdint>
#include <optional>
#include <variant>

#include "ssh/types.hpp"

namespace tarnwick::session {

namespace state {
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
}  // namespace state

using SessionState =
    std::variant<state::Connecting, state::Authenticating, state::Connected, state::Ended>;

// Connecting, authenticating or connected: closing the tab asks first.
inline bool is_live(const SessionState& s) { return !std::holds_alternative<state::Ended>(s); }

struct Rejected {
  struct Own {
    bool operator==(const Own&) const = default;
  };
  struct Hop {
    std::optional<std::uint64_t> id;  // the jump host's saved connection, when it has one
    bool operator==(const Hop&) const = default;
  };
  std::variant<Own, Hop> who;
  bool operator==(const Rejected&) const = default;

  // Whether the session ended because a login was refused: the tab's own, or the innermost
  // jump host whose login was refused.
  static std::optional<Rejected> of(const ssh::CloseReason& reason);
};

}  // namespace tarnwick::session
