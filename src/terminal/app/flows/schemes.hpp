#pragma once

// The shell's rules around colour-scheme actions that need no window: naming a copy, the name an
// export is offered under and the user text of a scheme file's error. Settings following a
// renamed scheme are schemes::renamed, shared with the settings dialog.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace tarnwick::app::schemes
