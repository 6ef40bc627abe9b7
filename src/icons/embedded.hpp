#pragma once

// The generated index texts, linked into the executable as they stand in src/icons/data.

#include <cstddef>
#include <string_view>

namespace tarnwick::icons {

// Slots 0 to 17 are the interface packs in the order of `PACKS`; the file packs follow in the
// order of `FILE_PACKS`.
inline constexpr std::size_t kFileSlots = 18;
std::string_view embedded(std::size_t slot);

}  // namespace tarnwick::icons
