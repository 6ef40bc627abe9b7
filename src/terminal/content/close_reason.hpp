#pragma once

// The user text for why a session ended: the sessions' own, so tabs and logs say the same.

#include "session/close_text.hpp"

namespace tarnwick::content::closed {

using session::closed::close_reason_text;

}  // namespace tarnwick::content::closed
