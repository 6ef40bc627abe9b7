#pragma once

// Unicode-aware text helpers shared by the catalogue, quick connect and the OpenSSH reader.
// Everything here takes and returns UTF-8; invalid sequences count as one non-space,
// non-alphanumeric character each, so bad bytes never make a text look blank or clean.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::config::text {

// Removes characters with the Unicode White_Space property from both ends.
std::string_view trim(std::string_view s);
bool has_space(std::string_view s);
// Full Unicode lower-casing (root locale), so "İ" and "ẞ" fold like the search expects.
std::string lower(std::string_view s);
// Only ASCII letters fold; used where hosts and recents compare "without regard to case".
bool ascii_iequal(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view s);
// Every character alphabetic or numeric in the Unicode sense, or one of `extra` (ASCII).
bool all_alnum_or(std::string_view s, std::string_view extra);
// The first White_Space character's byte offset, or npos.
size_t find_space(std::string_view s, size_t from = 0);
bool is_space_at(std::string_view s, size_t at, size_t* len);
// A port as typed: ASCII digits with an optional leading plus, at most 65535. 0 is read too;
// callers that need a port to connect to refuse it.
std::optional<uint16_t> port_number(std::string_view s);

}  // namespace tarnwick::config::text
