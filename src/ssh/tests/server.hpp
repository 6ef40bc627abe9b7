#pragma once

// One sshd and a logged-in connection to it, for the tests of what runs on a connection
// (channels, commands, shells, pipes, forwards, file transfers).

#include "harness.hpp"

namespace tarnwick::ssh::test {

struct Server {
  t::Sshd sshd;
  Hosts hosts;
  Connection connection;
  explicit Server(t::SshdOptions o = {}) : sshd(std::move(o)), connection(login()) {}
  Connection login() {
    hosts.trust(sshd);
    auto r = drive(
        open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
    if (!r.connection) throw std::runtime_error("no connection: " + sshd.log());
    return *r.connection;
  }
  ~Server() { connection.disconnect(); }
};

// Hands every event to `seen` until it returns true (true), or the stream ends or the time runs
// out (false).
template <class T, class F>
bool pop_until(Receiver<T>& rx, F&& seen,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    auto e = rx.pop_for(std::chrono::milliseconds(100));
    if (e && seen(*e)) return true;
    if (!e && rx.closed()) return false;
  }
  return false;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace tarnwick::ssh::test
