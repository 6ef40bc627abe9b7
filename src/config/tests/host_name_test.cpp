/*
 * Checks which texts valid_host accepts as one host: names, IPv4 and IPv6 addresses, brackets and
 * a zone after "%". Anything that could read as a pattern, option, port or second line is refused.
 */
#include "config/host_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::config {
namespace {

TEST(HostName, WhatMayStandAsAHost) {
  struct Case {
    // A std::string can hold a NUL byte. "::1\0evil" is passed with its length of 8 and must be
    // judged whole, not as "::1".
    std::string host;
    bool ok;
  } cases[] = {
      {"db1.example.net", true},
      {"my_host-2", true},
      {"Web.LAN.", true},
      {"10.0.0.5", true},
      {"::1", true},
      {"[::1]", true},
      {"fe80::1%eth0", true},
      {"[2001:db8::7]", true},
      {"::ffff:192.0.2.1", true},
      // A second record, a pattern list, a wildcard, a marker.
      {"decoy.example\n* ssh-ed25519 AAAA", false},
      {"decoy.example,*", false},
      {"*", false},
      {"!db", false},
      {"@revoked", false},
      {"host name", false},
      {"a\rb", false},
      {std::string("::1\0evil", 8), false},
      {std::string("good\0", 5), false},
      {"user@host", false},
      {"-oProxyCommand=x", false},
      {"[host]:22", false},
      {"[::1", false},
      {"fe80::1%", false},
      {"fe80::1%eth0\n", false},
      {"1:2:3", false},
      {"caf\xC3\xA9.example", false},
      {"", false},
      {"[]", false},
  };
  for (auto& c : cases) EXPECT_EQ(valid_host(c.host), c.ok) << '"' << c.host << '"';
}

}  // namespace
}  // namespace tarnwick::config
