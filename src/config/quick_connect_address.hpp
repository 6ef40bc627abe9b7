#pragma once

// A direct address typed into quick connect or written as one jump hop:
// [user@]host[:port], [ipv6]:port, a bare IPv6 address, each perhaps after "ssh://", or
// telnet://... for telnet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::config {

struct Address {
  // Non-empty and without white space when present; may itself hold "@" or ":".
  std::optional<std::string> user;
  // Never empty; letters, digits and "%-.:_" only; IPv6 without brackets.
  std::string host;
  // 1 to 65535 when present.
  std::optional<uint16_t> port;

  // Nothing for any text that breaks the grammar; no defaults are filled in.
  static std::optional<Address> parse(std::string_view text);
  // Only texts that begin with "telnet://" in any letter case; try this before `parse`.
  static std::optional<Address> telnet(std::string_view text);
  // Whether the text is an address in every part but its port, which is a number outside 1 to
  // 65535 ("host:70000", "telnet://host:0"): the one mistake worth naming to the person typing.
  static bool port_out_of_range(std::string_view text);

  bool operator==(const Address&) const = default;
};

}  // namespace tarnwick::config
