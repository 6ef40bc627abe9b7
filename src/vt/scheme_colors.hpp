#pragma once

// A terminal colour scheme as the colours the engine takes. Lives beside the binding because
// theme/ knows nothing of the engine.

#include "theme/scheme.hpp"
#include "vt/types.hpp"

namespace tarnwick::vt {

// The scheme's 16 colours, foreground, background and cursor with their alpha dropped,
// expanded to the full 256-colour palette.
Colors colors_for(const theme::TerminalScheme& scheme);

}  // namespace tarnwick::vt
