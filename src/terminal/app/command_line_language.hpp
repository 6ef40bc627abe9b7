#pragma once

// The interface language the command line asked for ("--lang", "--en", "--zh"), set once by the
// program's entry; none when the setting or the system chose it, and in shells that tests make.

#include <optional>

#include "i18n/locale.hpp"

namespace tarnwick::app {

void set_command_line_language(std::optional<i18n::Locale> language);
std::optional<i18n::Locale> command_line_language();

}  // namespace tarnwick::app
