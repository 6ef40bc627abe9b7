#pragma once

// Whether the desktop asks for less motion. Qt has no such setting, so this reads the places
// the desktops keep it: GNOME's interface setting (through `gsettings`), the GTK settings files
// and KDE's animation speed. It may start a short-lived process: call it off the UI thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::ui::motion {

struct DesktopSources {
  // The value of an environment variable, if set.
  std::function<std::optional<std::string>(std::string_view)> env;
  // The output of `gsettings get org.gnome.desktop.interface enable-animations`, if it ran.
  std::function<std::optional<std::string>()> gnome_animations;
};

// The sources of the running desktop.
DesktopSources system_sources();

// True when any source asks for reduced motion; a source that is missing or unreadable does not.
bool desktop_reduces_motion(const DesktopSources& sources);

}  // namespace tarnwick::ui::motion
