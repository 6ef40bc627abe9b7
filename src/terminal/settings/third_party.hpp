#pragma once

// What the licence browser shows of the program's notices, apart from its widgets.

#include <cstddef>
#include <string_view>
#include <vector>

#include "terminal/licenses/licenses.hpp"

namespace tarnwick::settings::third_party {

inline constexpr int kRowHeight = 34;
inline constexpr int kListMaxHeight = 8 * kRowHeight;
inline constexpr int kTextMaxHeight = 320;
inline constexpr const char* kSuggestedName = "Tarnwick-Terminal-THIRD-PARTY-NOTICES.txt";

// The positions of the components the search text finds, in the notices' order: trimmed and
// lower-cased, it must be part of the name or of the licence expression. Empty finds all.
std::vector<std::size_t> matching(const licenses::Licenses& notices, std::string_view search);

}  // namespace tarnwick::settings::third_party
