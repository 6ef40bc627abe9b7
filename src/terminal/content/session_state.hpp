#pragma once

// The state of the session behind a tab, and who refused a login: the sessions' own types, so
// a tab reports exactly what its session knows.

#include "session/state.hpp"

namespace tarnwick::content {

using session::Rejected;
using session::SessionState;
namespace state = session::state;

// Connecting, authenticating or connected: closing such a tab asks first.
inline bool is_live(const SessionState& s) { return session::is_live(s); }
// Why the session ended; none while it is live.
inline const ssh::CloseReason* ended(const SessionState& s) {
  auto* e = std::get_if<state::Ended>(&s);
  return e ? &e->reason : nullptr;
}
inline bool connected(const SessionState& s) { return std::holds_alternative<state::Connected>(s); }

}  // namespace tarnwick::content
