/*
 * Decides by text checks alone, with no name lookup, whether a host is a plain name or an IPv6
 * address; brackets are accepted only around IPv6.
 */
#include "config/host_name.hpp"

#include <arpa/inet.h>

#include <string>

namespace tarnwick::config {
namespace {

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool plain_name(std::string_view s) {
  if (s.empty() || s.front() == '-') return false;
  for (char c : s)
    if (!name_char(c)) return false;
  return true;
}

bool ipv6(std::string_view s) {
  // The zone is held to the characters of a name and then cut off, so of "fe80::1%eth0" inet_pton
  // sees only "fe80::1".
  if (auto zone = s.find('%'); zone != std::string_view::npos) {
    std::string_view id = s.substr(zone + 1);
    if (id.empty()) return false;
    for (char c : id)
      if (!name_char(c)) return false;
    s = s.substr(0, zone);
  }
  if (s.find(':') == std::string_view::npos) return false;
  // inet_pton stops at a NUL, so the bytes are checked first.
  if (s.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return false;
  // inet_pton needs a NUL-terminated string, which a view does not promise.
  std::string text(s);
  in6_addr addr{};
  return ::inet_pton(AF_INET6, text.c_str(), &addr) == 1;
}

}  // namespace

bool valid_host(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    return ipv6(host.substr(1, host.size() - 2));
  return plain_name(host) || ipv6(host);
}

}  // namespace tarnwick::config
