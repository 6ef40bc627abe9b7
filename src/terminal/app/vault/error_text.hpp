#pragma once

// The one mapping of vault errors to what the user reads.

#include <string>

#include "vault/error.hpp"

namespace tarnwick::app::vaults {

std::string error_text(const vault::Error& error);

}  // namespace tarnwick::app::vaults
