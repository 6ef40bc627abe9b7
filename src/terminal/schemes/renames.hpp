#pragma once
// Keeping scheme choices in step when a user scheme gets a new name or goes: the live settings
// (the shell) and the settings dialog's working copy with the names its page remembers follow
// one rule, so a name written by hand resolves and follows alike.

#include <optional>
#include <string>
#include <string_view>

#include "config/settings.hpp"

namespace tarnwick::schemes {

// Whether a name in the settings stands for the scheme `old_name`: both trimmed, ASCII case
// aside, as a name is resolved when the settings are applied.
bool names_scheme(std::string_view setting, std::string_view old_name);

// The dark and light names the schemes page remembers beside the choice; either may be absent.
struct Remembered {
  std::string* dark = nullptr;
  std::string* light = nullptr;
};

// Every slot that names `old_name` takes `new_name`, or the built-in default of its place
// (Tarnwick Dark for the single name and the dark half, Tarnwick Light for the light half)
// when the scheme is gone. True when any slot changed.
bool follow_rename(config::settings::SchemeChoice& choice, std::string_view old_name,
                   const std::optional<std::string>& new_name, Remembered remembered = {});

// The settings with their choice following, or none when no setting names the scheme.
std::optional<config::Settings> renamed(const config::Settings& settings, std::string_view old_name,
                                        const std::optional<std::string>& new_name);

}  // namespace tarnwick::schemes
