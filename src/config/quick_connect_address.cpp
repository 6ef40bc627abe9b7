#include "config/quick_connect_address.hpp"

#include <algorithm>

#include "config/connection_text.hpp"

namespace tarnwick::config {

namespace {

// "ssh://" in any letter case, as an address copied from a link reads; the address is the rest,
// without the link's closing slash.
std::string_view without_ssh_scheme(std::string_view s) {
  constexpr std::string_view kPrefix = "ssh://";
  if (s.size() < kPrefix.size() || !text::ascii_iequal(s.substr(0, kPrefix.size()), kPrefix))
    return s;
  s.remove_prefix(kPrefix.size());
  if (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Address> Address::parse(std::string_view input) {
  std::string_view s = without_ssh_scheme(text::trim(input));
  if (s.empty() || text::has_space(s)) return std::nullopt;
  Address a;
  std::string_view rest = s;
  // The last "@" divides, so "a@b@host" has the user "a@b". An empty user, as in "@host", is
  // refused.
  if (size_t at = s.rfind('@'); at != std::string_view::npos) {
    if (at == 0) return std::nullopt;
    a.user = std::string(s.substr(0, at));
    rest = s.substr(at + 1);
  }
  std::string_view host = rest;
  std::optional<std::string_view> port_text;
  if (!rest.empty() && rest.front() == '[') {
    size_t close = rest.find(']', 1);
    if (close == std::string_view::npos) return std::nullopt;
    // "[::1]:22" gives host "::1" and port text "22". After the closing bracket only a colon may
    // follow.
    host = rest.substr(1, close - 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') return std::nullopt;
      port_text = rest.substr(close + 2);
    }
  } else {
    auto colons = std::count(rest.begin(), rest.end(), ':');
    // Exactly one colon separates a port. With two or more, as in "fe80::1", the whole text is
    // taken as a bare IPv6 host without a port.
    if (colons == 1) {
      size_t c = rest.find(':');
      host = rest.substr(0, c);
      port_text = rest.substr(c + 1);
    }
  }
  if (port_text) {
    a.port = text::port_number(*port_text);
    if (!a.port || *a.port == 0) return std::nullopt;  // 0 is no port
  }
  if (host.empty() || !text::all_alnum_or(host, "%-.:_")) return std::nullopt;
  a.host = std::string(host);
  return a;
}

std::optional<Address> Address::telnet(std::string_view input) {
  std::string_view s = text::trim(input);
  constexpr std::string_view kPrefix = "telnet://";
  if (s.size() < kPrefix.size() || !text::ascii_iequal(s.substr(0, kPrefix.size()), kPrefix)) {
    return std::nullopt;
  }
  std::string_view rest = s.substr(kPrefix.size());
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  return parse(rest);
}

bool Address::port_out_of_range(std::string_view input) {
  std::string_view s = without_ssh_scheme(text::trim(input));
  constexpr std::string_view kPrefix = "telnet://";
  const bool telnet =
      s.size() >= kPrefix.size() && text::ascii_iequal(s.substr(0, kPrefix.size()), kPrefix);
  size_t colon = s.rfind(':');
  if (colon == std::string_view::npos || (telnet && colon < kPrefix.size())) return false;
  std::string_view port = s.substr(colon + 1);
  if (telnet && !port.empty() && port.back() == '/') port.remove_suffix(1);
  if (port.empty() ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const std::string_view before = s.substr(0, colon);
  const std::string_view host_part =
      before.substr(before.rfind('@') == std::string_view::npos ? (telnet ? kPrefix.size() : 0)
                                                                : before.rfind('@') + 1);
  // A bare IPv6 address ends in a group, not a port.
  if (host_part.find(':') != std::string_view::npos && host_part.back() != ']') return false;
  // The length is tested first, so std::stoul never sees a number too long for it. The subtraction
  // is unsigned: 0 wraps to a huge value and fails, 65535 becomes 65534 and passes, 65536 becomes
  // 65535 and fails.
  const bool in_range = port.size() <= 5 && std::stoul(std::string(port)) - 1u < 65535u;
  if (in_range) return false;
  // "host:70000" is tried as "host:1"; if that parses, only the port was wrong. The telnet prefix
  // is cut off because parse does not accept it.
  const std::string with_port = std::string(telnet ? before.substr(kPrefix.size()) : before) + ":1";
  return parse(with_port).has_value();
}

}  // namespace tarnwick::config
