#pragma once

// A real sshd on 127.0.0.1 that the pool and the launch log in to with its client key, and
// what its log tells about the connections it served.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "session/remote/route.hpp"
#include "testing/log_lines.hpp"
#include "testing/peers.hpp"

namespace tarnwick::session::test {

namespace t = tarnwick::testing;
using namespace std::chrono_literals;

struct Server {
  explicit Server(t::SshdOptions options = {}) : sshd(std::move(options)) {
    t::write_file(kh.own, sshd.known_hosts_line() + "\n");
  }
  ssh::Target target() const {
    return {"127.0.0.1", sshd.user(), static_cast<std::uint16_t>(sshd.port())};
  }
  ssh::Auth auth() const {
    return ssh::auth_data::Key{ssh::key_source::File{sshd.client_key()}, std::nullopt};
  }
  Leasing leasing(std::uint64_t id, bool with_login = true) const {
    Leasing l;
    if (with_login) l.login = auth();
    l.target = target();
    l.id = id;
    return l;
  }
  int count(const std::string& needle) const {
    auto log = sshd.log();
    int n = 0;
    for (auto at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  }
  // Logins the server accepted, one per SSH connection, once the `expected` ones are written.
  int logins(int expected = 0) const {
    return static_cast<int>(t::logged(sshd, "Accepted publickey", expected));
  }
  // Connections the client ended with a disconnect message.
  int disconnects() const { return count("Received disconnect"); }
  // Connections that ended, with a disconnect message or without.
  int ended() const { return count("Disconnected from user") + count("Closing connection to"); }

  t::Sshd sshd;
  t::TempDir dir{"tarnwick-pool-kh"};
  ssh::KnownHosts kh{dir / "known_hosts", std::nullopt};
};

// Waits for a condition that another thread makes true; false when it never did.
template <class F>
bool eventually(F cond, std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace tarnwick::session::test
