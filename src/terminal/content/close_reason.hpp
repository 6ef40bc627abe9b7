#pragma once

// The user text for why a session ended, in the interface language.

#include <string>

#include "ssh/types.hpp"

namespace tarnwick::content::closed {

std::string close_reason_text(const ssh::CloseReason& reason);

}  // namespace tarnwick::content::closed
