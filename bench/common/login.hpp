#pragma once

// A connection to a test sshd on 127.0.0.1 by its client key, for the benches that measure
// what goes over one: the host key trusted in a known_hosts file of the bench's folder.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>

#include "ssh/attempt.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace tarnwick::bench {

inline ssh::Connection log_in(const testing::Sshd& sshd, const std::filesystem::path& dir) {
  testing::write_file(dir / "known_hosts", sshd.known_hosts_line() + "\n");
  auto rx =
      ssh::open_via(ssh::Target{"127.0.0.1", sshd.user(), static_cast<std::uint16_t>(sshd.port())},
                    ssh::auth_data::Key{ssh::key_source::File{sshd.client_key()}, std::nullopt},
                    ssh::KnownHosts{dir / "known_hosts", std::nullopt}, ssh::via::Direct{});
  for (;;) {
    auto ev = rx.pop_for(std::chrono::seconds(60));
    if (!ev) throw std::runtime_error("no connection");
    if (auto* c = std::get_if<ssh::connect_event::Connected>(&*ev)) return c->connection;
    if (std::get_if<ssh::connect_event::Failed>(&*ev)) throw std::runtime_error("login failed");
  }
}

}  // namespace tarnwick::bench
