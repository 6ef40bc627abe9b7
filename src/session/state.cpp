/*
 * Finds whose login was refused by following the close reason through nested jump hosts.
 */
#include "session/state.hpp"

namespace tarnwick::session {

std::optional<Rejected> Rejected::of(const ssh::CloseReason& reason) {
  if (reason.is<ssh::close::AuthFailed>() || reason.is<ssh::close::BadPassphrase>())
    return Rejected{Own{}};
  if (auto* hop = reason.get<ssh::close::Hop>()) {
    auto inner = of(*hop->reason);
    // Own from the inner reason means this hop; a deeper Hop passes through unchanged.
    if (inner && std::holds_alternative<Own>(inner->who)) return Rejected{Hop{hop->id}};
    return inner;
  }
  return std::nullopt;
}

}  // namespace tarnwick::session
