#pragma once

// Tabs carry the sessions' reply slots in their events: one definition serves both.

#include "session/reply_slot.hpp"

namespace tarnwick::content {

using session::ReplySlot;

}  // namespace tarnwick::content
