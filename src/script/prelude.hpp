#pragma once

// The interface prelude: builds the frozen `tarnwick` object and `console` on the two host
// functions. Evaluated before every extension script.

#include <string_view>

namespace tarnwick::script {

std::string_view prelude();

}  // namespace tarnwick::script
