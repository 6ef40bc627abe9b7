#pragma once

// An open, logged-in SSH connection. Copies are cheap and stand for the same connection:
// disconnecting one disconnects it under all of them, and the connection ends when the last
// copy goes. Channels are opened on it elsewhere.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <system_error>

#include "base/oneshot.hpp"
#include "base/result.hpp"
#include "ssh/channel_events.hpp"
#include "ssh/forward.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

namespace detail {
class Session;
}

class Connection;

// The previous hop a connection was opened through; `alone` means it serves only this one.
struct JumpHop;

class Connection {
 public:
  Connection(std::shared_ptr<detail::Session> session, Target target, LoginMethod method,
             std::shared_ptr<JumpHop> hop);

  const Target& target() const { return target_; }
  const LoginMethod& method() const { return method_; }
  // Returns at once; the disconnect message goes out on the runtime.
  void disconnect() const;
  // True once the connection has ended, by either side or by the network.
  bool is_closed() const;
  // Why it ended, once it has: ConnectionLost for missed keepalives or a dead stream.
  std::optional<CloseReason> closed_reason() const;
  // What a user that found it closed reports: its ConnectionLost, which says whether the
  // server closed it, else a plain one.
  CloseReason lost() const;

  // An interactive shell on a pseudo-terminal of this size; returns at once. Commands sent
  // before the shell is open are carried out in order once it is.
  ShellHandle shell(std::uint16_t cols, std::uint16_t rows) const;
  // One remote command; its standard input stays open.
  Receiver<ExecEvent> exec(std::string command) const;
  // One remote command fed `input` on its standard input, which is then closed.
  Receiver<ExecEvent> exec_with_input(std::string command, std::vector<std::uint8_t> input) const;
  // One remote command whose standard input is closed at once, so a command that reads it
  // ends instead of waiting.
  Receiver<ExecEvent> exec_without_input(std::string command) const;

  // Listens on bind:port (0: the system picks) and carries each connection over this one to
  // `to`. Resolving the bind text may block briefly: call it off the interface's thread. The
  // error is the system's, unchanged (address in use, permission denied, ...).
  base::Result<Forwarding, std::error_code> forward(const std::string& bind, std::uint16_t port,
                                                    ForwardTo to) const;
  // Asks the server to listen on bind:port and carries what it accepts to target_host:
  // target_port, reached from this computer. The answer comes once the server replied.
  base::Answer<base::Result<RemoteForwarding, RemoteForwardError>> forward_remote(
      std::string bind, std::uint16_t port, std::string target_host,
      std::uint16_t target_port) const;

  const std::shared_ptr<detail::Session>& session() const { return session_; }

 private:
  // Shared by all copies; the last one to go ends the connection.
  struct Owner;
  std::shared_ptr<detail::Session> session_;
  Target target_;
  LoginMethod method_;
  std::shared_ptr<JumpHop> hop_;
  std::shared_ptr<Owner> owner_;
};

struct JumpHop {
  Connection connection;
  bool alone = false;
};

}  // namespace tarnwick::ssh
