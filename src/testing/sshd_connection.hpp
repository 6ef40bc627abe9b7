#pragma once

// A saved connection to a test sshd that logs in with the sshd's client key, for the tests and
// benches that go through the connection catalogue.

#include <cstdint>
#include <string>
#include <utility>

#include "config/connections.hpp"
#include "testing/peers.hpp"

namespace tarnwick::testing {

inline config::Connection to_sshd(std::uint64_t id, const Sshd& sshd, std::string name) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = "127.0.0.1";
  c.port = static_cast<std::uint16_t>(sshd.port());
  c.user = sshd.user();
  config::SshOptions o;
  o.auth = config::AuthKind::Key;
  o.key_path = sshd.client_key();
  c.protocol = o;
  return c;
}

}  // namespace tarnwick::testing
