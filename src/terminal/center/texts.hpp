#pragma once

// The texts a connection row derives from its record and the clock, and the columns a width
// leaves room for. Plain functions, so the table tests need no widgets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/connection.hpp"
#include "config/credential.hpp"

namespace tarnwick::center {

struct CivilDate {
  std::int64_t year = 1970;
  std::uint32_t month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};
// The proleptic Gregorian date of a day counted from 1970-01-01.
CivilDate civil_from_days(std::uint64_t days);

// "Never", "Just now", "5 min ago", ... or the UTC date of the last connection once it is 30
// days old. Counts elapsed seconds, not calendar days; a time after `now` reads as now.
std::string relative_time(std::optional<std::uint64_t> last_connected, std::uint64_t now);
// The wall clock in whole seconds since the epoch, 0 before it.
std::uint64_t now_seconds();

// The columns beside name, address and actions that fit a view of this width.
struct Columns {
  bool user = false, group = false, last = false;
  bool operator==(const Columns&) const = default;
};
Columns columns_for(float width);

// The address cell: host and port, or a serial line's device and baud. The user has a column
// of its own.
std::string address_text(const config::Connection& c);
// "Telnet" (the same in every language) or "Serial"; none for SSH.
std::optional<std::string> protocol_badge(const config::Connection& c);

// The credential search: the text trimmed and lower-cased, contained in the name or the user.
std::string credential_query(std::string_view search);
bool credential_matches(const config::Credential& c, std::string_view query);

}  // namespace tarnwick::center
