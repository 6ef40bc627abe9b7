#pragma once

// The page the first window of a run shows when the previous run crashed: the newest report's
// summary, with actions to open its folder and copy it.

#include <vector>

#include "terminal/app/win.hpp"
#include "terminal/diag/crash_reports.hpp"

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::diag::crash {

// Puts the page for `found` (newest first) on the window's modal stack; nothing when empty.
void show_page(app::Shell& shell, app::WindowId win, const std::vector<Crash>& found);

}  // namespace tarnwick::diag::crash
