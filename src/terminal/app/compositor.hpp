#pragma once
// Whether a compositing window manager runs: only one draws what lies beneath a see-through
// window, so only then may windows be transparent.

#include <string_view>

namespace tarnwick::app {

// Wayland always composites. Under X11 a compositor owns the manager selection _NET_WM_CM_S<n>
// of the screen it composites; the server is asked who owns it.
bool compositor_runs();

// The screen number of an X11 display name (":1.2" gives 2); 0 when it names none.
int x11_screen_of(std::string_view display);

}  // namespace tarnwick::app
