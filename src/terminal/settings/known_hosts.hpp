#pragma once

// What the Known hosts page shows of the records of both known-hosts files, apart from its
// widgets: which records a search keeps, which file a record is deleted from, and its texts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/known_hosts.hpp"

namespace tarnwick::settings::known {

inline constexpr int kRowHeight = 48;
// Seven rows show; the list scrolls beyond.
inline constexpr int kListMaxHeight = 7 * kRowHeight;

// The positions of the records the search text keeps, in file order: trimmed and lower-cased, it
// must be part of a host pattern or else of the fingerprint (a hashed record has no patterns, so
// only its fingerprint finds it). An empty text keeps every record.
std::vector<std::size_t> matching(const std::vector<ssh::HostRecord>& records,
                                  std::string_view search);
// Whether the record is a line of the program's own file (deleted at once); any other line is
// the user's ~/.ssh/known_hosts, which asks first.
bool own(const ssh::KnownHosts& files, const ssh::HostRecord& record);
// The host patterns joined by ", ", or "hashed host name".
std::string host_text(const ssh::HostRecord& record);
// "ED25519 · SHA256:…".
std::string key_line(const ssh::HostRecord& record);

}  // namespace tarnwick::settings::known
