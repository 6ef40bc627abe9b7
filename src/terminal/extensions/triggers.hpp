#pragma once

// One sentence per trigger of a manifest, for the consent dialog and the extension's card.

#include <string>
#include <string_view>

#include "config/extensions.hpp"
#include "i18n/locale.hpp"

namespace tarnwick::extensions::triggers {

// In the interface language.
std::string describe(const config::extensions::Trigger& trigger);
std::string describe_in(i18n::Locale locale, const config::extensions::Trigger& trigger);

// Drops the blanks that message pieces leave between two CJK characters, for languages
// written without blanks between words.
std::string tidy(std::string_view text);

}  // namespace tarnwick::extensions::triggers
