#pragma once

// The Local terminals page's rules: the order the user drags into, turning detected shells off,
// deleting own profiles, and the profile form's reading of what was typed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/settings.hpp"
#include "i18n/i18n.hpp"
#include "session/local_profiles.hpp"

namespace tarnwick::settings::local_terminal {

using Env = std::vector<std::pair<std::string, std::string>>;

// The open profile form. Its texts are the inputs as typed; nothing reaches the working copy
// before its own Save.
struct LocalForm {
  std::string icon = "terminal";
  std::optional<std::string> editing;  // the own profile's id; none for a new one or a copy
  std::string name;
  std::string command;
  std::string dir;
  std::string env;
  std::string startup;
  std::optional<i18n::Key> error;
};

// One NAME=value a line; none when any line is not of that form.
std::optional<Env> parse_env(std::string_view text);
// "custom-" and one more than the largest number in use; never an id already taken.
std::string new_profile_id(const std::vector<config::settings::LocalProfile>& own);

// `ids` are the listed profiles in order; false when the positions change nothing.
bool move_profile(config::settings::LocalTerminal& s, const std::vector<std::string>& ids,
                  std::size_t from, std::size_t to);
void toggle_profile(config::settings::LocalTerminal& s, const std::string& id);
void delete_profile(config::settings::LocalTerminal& s, const std::string& id);

// The form opened on a template (a copy when `editing` is none).
LocalForm form_of(std::optional<std::string> editing,
                  const std::optional<session::local::Profile>& from);
// Stores the form's profile; answers the complaint when it cannot.
std::optional<i18n::Key> save_form(const LocalForm& form, config::settings::LocalTerminal& s);

}  // namespace tarnwick::settings::local_terminal
