#pragma once
// The one mapping of why a folder is not a valid extension to what the user reads.

#include <string>

#include "config/extensions.hpp"

namespace tarnwick::extensions {

std::string problem_text(const config::extensions::Problem& problem);

}  // namespace tarnwick::extensions
