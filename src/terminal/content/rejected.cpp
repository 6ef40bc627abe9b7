/*
 * Tells who refused a login from the reason a connection closed; reasons other than a failed login
 * or passphrase give none.
 */
#include "terminal/content/session_state.hpp"

#include <type_traits>

#include "terminal/content/session_state.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::content {

using i18n::Key;
namespace c = ssh::close;

std::optional<Rejected> Rejected::of(const ssh::CloseReason& reason) {
  if (reason.is<c::AuthFailed>() || reason.is<c::BadPassphrase>()) return Rejected{Own{}};
  if (auto* hop = reason.get<c::Hop>()) {
    auto inner = of(*hop->reason);
    // With nested hops the innermost one is named: outer calls pass its Hop on unchanged.
    if (inner && std::holds_alternative<Own>(inner->v)) return Rejected{Hop{hop->id}};
    return inner;
  }
  return std::nullopt;
}

}  // namespace tarnwick::content
