#pragma once
// What the user is shown for a scheme file that gave no scheme, in the interface language.

#include <string>

#include "terminal/schemes/user_scheme.hpp"

namespace tarnwick::schemes {

std::string error_text(const SchemeError& error);

}  // namespace tarnwick::schemes
