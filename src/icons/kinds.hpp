#pragma once

// The coarse kind of a file or folder name, which plain file lists draw as an interface icon and
// the file packs fall back on.

#include <string>
#include <string_view>

namespace tarnwick::icons {

// Full Unicode lower-casing (ASCII without a detour).
std::string lower(std::string_view s);

namespace kinds {

// "folder", "file" or one of the fifteen "file-…" kinds; a bare name, no path.
std::string_view kind(std::string_view name, bool folder);
// The same for a name already lower-cased.
std::string_view kind_of_lower(std::string_view lowered);

}  // namespace kinds
}  // namespace tarnwick::icons
