#pragma once

// The user's text for why a session ended, in the interface language.

#include <string>

#include "ssh/types.hpp"

namespace tarnwick::session::closed {

// Every reason has a text; a reason inside a jump-host failure is written the same way,
// whatever the depth.
std::string close_reason_text(const ssh::CloseReason& reason);

}  // namespace tarnwick::session::closed
