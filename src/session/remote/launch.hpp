#pragma once

// Starting a remote terminal session (SSH, telnet or serial) from one start record, for a new
// tab or for the reconnection of an existing one. The tab never opens a transport itself: it
// gets the running session's channels, the `Session` for its view and the address to show.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/secret_bytes.hpp"
#include "config/connection.hpp"
#include "session/output.hpp"
#include "session/remote/route.hpp"
#include "session/remote/terminal.hpp"
#include "session/session.hpp"

namespace tarnwick::session {

namespace wire {
struct Ssh {};
struct Telnet {
  std::string term;
  std::optional<std::string> user;
  std::optional<base::SecretBytes> password;
};
struct Serial {
  config::SerialOptions options;
};
}  // namespace wire
using Wire = std::variant<wire::Ssh, wire::Telnet, wire::Serial>;

struct SshStart {
  // The saved connection of the tab's machine; with one, SSH sessions share the pooled
  // connection, without one they get a connection of their own.
  std::optional<std::uint64_t> saved_id;
  pool::Login login;
  ssh::Target target;
  ssh::KnownHosts known_hosts;
  std::string startup;
  Wire wire;
  std::unique_ptr<Upstream> upstream;  // none: direct
  pool::Pool pool;
  std::uint64_t attempt = 0;
};

struct Launch {
  // Taken once by the tab, which hands it to its view.
  std::optional<OutputReceiver> output;
  std::string host;
  std::uint16_t port = 0;
  std::string address;
  std::shared_ptr<SshSession> session;
  SessionHandle handle;
  // The tab writes the session's output and its own status lines here.
  OutputSender output_tx;
  std::uint64_t attempt = 0;

  // Starts the session task and returns at once; it never fails here: every problem arrives
  // later as the session's Closed event.
  static Launch create(SshStart start);
};

// The address a start shows: the target, the telnet host and port, or the serial device.
std::string address_of(const SshStart& start);

}  // namespace tarnwick::session
