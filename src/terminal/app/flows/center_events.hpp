#pragma once

// The window's connection centre as the shell makes it: the centre widget that also serves the
// connections dialog (its width, the group it shows), reporting to `Shell::on_center_event`.

#include "terminal/app/win.hpp"

class QWidget;

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::center_events {

// A new centre for the window, subscribed to the shell.
QWidget* make_center(Shell& shell, WindowId win);
// Redraws every window's centre from the store and the look (after the settings changed).
void refresh_all(Shell& shell);

}  // namespace tarnwick::app::center_events
