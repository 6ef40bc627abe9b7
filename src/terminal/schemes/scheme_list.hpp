#pragma once
// The list of every terminal scheme (the user's first, then the built-in ones), lookups and
// filters over it, and the icon colours read from the settings. Positions in the full list are
// what cards and select rows are named by, whatever filter is chosen.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "theme/color.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::schemes {

using SchemeList = std::vector<const theme::TerminalScheme*>;

// The filter chips of the colour-schemes page.
enum class SchemeFilter : uint8_t { All = 0, Mine = 1, Dark = 2, Light = 3 };

// The user schemes in registry order, then the 13 built-in ones.
SchemeList all_schemes();

// The first scheme whose name or id equals `text`, ASCII letters compared without case; other
// bytes and the length must match exactly. The caller trims `text`.
const theme::TerminalScheme* find(const SchemeList& list, std::string_view text);

// A user scheme: an id of at least five bytes beginning "user:".
bool is_mine(const theme::TerminalScheme& scheme);

// (position in `list`, scheme) of the schemes the filter keeps, in list order.
std::vector<std::pair<size_t, const theme::TerminalScheme*>> filtered(const SchemeList& list,
                                                                      SchemeFilter filter);

// Name → opaque colour for every entry whose value reads as a colour, in key order; the rest
// are skipped without a word.
std::map<std::string, theme::Color, std::less<>> icon_colors(
    const std::map<std::string, std::string>& table);

}  // namespace tarnwick::schemes
