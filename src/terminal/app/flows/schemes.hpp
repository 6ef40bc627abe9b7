#pragma once

// The shell's side of colour-scheme actions that needs no scheme files: finding a scheme by its
// id or name, naming a copy, and keeping the settings in step when a scheme is renamed or goes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::app::schemes {

// Trimmed and compared without regard to ASCII letter case, as scheme names are everywhere.
bool same_name(std::string_view a, std::string_view b);

// A built-in scheme by id or display name.
const theme::TerminalScheme* find_builtin(std::string_view text);

// `name` when free, else "name (2)", "name (3)"... the first that is not taken.
std::string unique_name(std::string_view name, const std::function<bool(std::string_view)>& taken);

// The name of a copy of a scheme: "Solarized (copy)", then "Solarized (copy) (2)"...
std::string copy_name(std::string_view display, const std::function<bool(std::string_view)>& taken);

// The settings with every use of `old_name` following the rename, or falling back to the
// built-in default of its place when the scheme is gone; none when no setting names it.
std::optional<config::Settings> renamed(const config::Settings& settings, std::string_view old_name,
                                        const std::optional<std::string>& new_name);

}  // namespace tarnwick::app::schemes
