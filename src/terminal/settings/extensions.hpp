#pragma once

// What an extension card shows besides its widgets: the icon it draws, its header's meta text,
// the trigger positions a switch leaves off, and the line of the last script run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/extensions.hpp"
#include "terminal/extensions/scripts.hpp"

namespace tarnwick::settings::ext_card {

// The manifest's icon when it is one a card draws (exact, case included), else "globe".
std::string_view icon(std::string_view name);
// Version and author, whichever is given, joined by " · ".
std::string meta(const config::extensions::Manifest& manifest);
// The grant's `off` list after the switch of `at` was clicked while it showed `was_off`: back on
// removes every copy of the position; off adds it and sorts the list.
std::vector<std::uint64_t> flipped(std::vector<std::uint64_t> off, std::uint64_t at, bool was_off);
// The text up to the first line feed, without a carriage return before it.
std::string first_line(std::string_view text);
// "Last run 14:03:07 · took 2.3 s · Done · on connecting".
std::string last_run(const extensions::scripts::Record& record,
                     const config::extensions::Manifest& manifest);
// Whether the last-run line is drawn in the danger colour: a time or memory limit or an error.
bool failed(const extensions::scripts::Record& record);

}  // namespace tarnwick::settings::ext_card
