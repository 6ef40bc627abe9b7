#pragma once

// Logging in a handshaken session: with a given password or key, or automatically ("none",
// the automatic key files, then a password or keyboard-interactive answers).

#include <optional>
#include <string>
#include <vector>

#include "ssh/attempt.hpp"
#include "ssh/detail/reach.hpp"
#include "ssh/detail/session.hpp"

namespace tarnwick::ssh::detail {

struct AttemptCtx {
  Target target;
  Sender<ConnectEvent> events;
  std::shared_ptr<Session> session;
  Listening listening;
  // How long one request of the login may wait for the server (the connect timeout), and
  // whether one waited that long: the login then ends as stalled.
  std::chrono::seconds patience{30};
  bool stalled = false;
  ssh_session raw() const { return session->raw(); }
};

using LoginResult = base::Result<LoginMethod, CloseReason>;

Task<LoginResult> login(AttemptCtx& a, Auth& auth);

// Whether a keyboard-interactive question asks for the login password.
bool is_password_question(std::string_view prompt, bool echo);

}  // namespace tarnwick::ssh::detail
