#pragma once

// The shell's rules around colour-scheme actions that need no window: naming a copy, the name an
// export is offered under, the user text of a scheme file's error, and keeping the settings in
// step when a scheme is renamed or goes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "terminal/schemes/user_scheme.hpp"

namespace tarnwick::app::schemes {

// Trimmed and compared without regard to ASCII letter case, as scheme names are everywhere.
bool same_name(std::string_view a, std::string_view b);

// The name of a copy of a scheme: "Solarized (copy)", then "Solarized (copy) (2)"...
std::string copy_name(std::string_view display, const std::function<bool(std::string_view)>& taken);

// The name offered for an export: the scheme's file name with every ".toml" turned into ".json".
std::string export_file_name(std::string_view name);

// What the user is shown for a file that gave no scheme.
std::string scheme_error_text(const ::tarnwick::schemes::SchemeError& error);

// The settings with every use of `old_name` following the rename, or falling back to the
// built-in default of its place when the scheme is gone; none when no setting names it.
std::optional<config::Settings> renamed(const config::Settings& settings, std::string_view old_name,
                                        const std::optional<std::string>& new_name);

}  // namespace tarnwick::app::schemes
