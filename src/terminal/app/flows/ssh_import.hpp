#pragma once

// Importing hosts of ~/.ssh/config into the catalogue, from a window's connection centre; and
// the connection centre as a dialog in mini windows.

#include <optional>

#include "terminal/app/hooks.hpp"

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::ssh_import {

// Reads ~/.ssh/config and opens the import dialog in the window.
void open(Shell& shell, WindowId win);

}  // namespace tarnwick::app::ssh_import

namespace tarnwick::app::center {

// The connections dialog in a mini window (at most one in the program); elsewhere the centre
// is shown in the window itself.
void open(Shell& shell, WindowId win);
// In a mini window: closes its connections dialogs and gives the active workspace and the place
// for a new tab there. None outside mini mode.
std::optional<ConnectDest> mini_target(Shell& shell, WindowId win);
// Closes every connections dialog of the window (a switch to workbench mode does first).
void close_dialogs(Shell& shell, WindowId win);

}  // namespace tarnwick::app::center
