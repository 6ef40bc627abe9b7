#pragma once

// The reason a picture was not made, in the run's language: what the viewer, the background page
// and the icon picker put into their sentences. The log keeps `Failure::line`'s English.

#include <string>

#include "terminal/backdrop/decode.hpp"

namespace tarnwick::backdrop {

std::string text(const Failure& failure);

}  // namespace tarnwick::backdrop
