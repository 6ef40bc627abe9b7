/*
 * Rewrites the names by which settings refer to a user scheme once it is renamed or deleted. One
 * function matches and replaces the slots, and the variant for whole settings runs it on a copy.
 * Both therefore treat a slot alike.
 */
#include "terminal/schemes/renames.hpp"

#include "terminal/schemes/names.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::schemes {

bool names_scheme(std::string_view setting, std::string_view old_name) {
  return same_name(trim(setting), trim(old_name));
}

bool follow_rename(config::settings::SchemeChoice& choice, std::string_view old_name,
                   const std::optional<std::string>& new_name, Remembered remembered) {
  using Choice = config::settings::SchemeChoice;
  bool changed = false;
  auto follow = [&](std::string* name, std::string_view fallback) {
    // A null pointer is a slot the caller does not have; a slot naming another scheme keeps its
    // text byte for byte.
    if (!name || !names_scheme(*name, old_name)) return;
    *name = new_name ? *new_name : std::string(fallback);
    changed = true;
  };
  follow(remembered.dark, theme::TARNWICK_DARK.name);
  follow(remembered.light, theme::TARNWICK_LIGHT.name);
  if (auto* one = std::get_if<Choice::One>(&choice.choice)) {
    follow(&one->name, theme::TARNWICK_DARK.name);
  } else if (auto* pair = std::get_if<Choice::Follow>(&choice.choice)) {
    follow(&pair->dark, theme::TARNWICK_DARK.name);
    follow(&pair->light, theme::TARNWICK_LIGHT.name);
  }
  return changed;
}

std::optional<config::Settings> renamed(const config::Settings& settings, std::string_view old_name,
                                        const std::optional<std::string>& new_name) {
  config::Settings out = settings;
  // The edit lands on the copy, so `settings` stays as it was whether or not a slot matched.
  if (!follow_rename(out.terminal_scheme, old_name, new_name)) return std::nullopt;
  return out;
}

}  // namespace tarnwick::schemes
