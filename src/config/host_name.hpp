#pragma once

// Which texts may stand as the host of a connection. A host is written into known_hosts records,
// into proxy requests and into the jump host's channel request as it is, so a text that could
// carry a second record, a pattern or a header must never get that far.

#include <string_view>

namespace tarnwick::config {

// True for a name of ASCII letters, digits, "-", "." and "_" that does not start with "-", and
// for an IPv6 address, bare or in brackets, optionally with a zone ("%eth0"). IPv4 addresses
// are names by this rule.
bool valid_host(std::string_view host);

}  // namespace tarnwick::config
