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

// A password or passphrase the user gave after the server had already ended the login: the
// program chose to hold the question back, so the login starts afresh and takes it unasked.
struct Outwaited {
  std::optional<fs::path> key;  // as in `SecretRequest`
  base::SecretBytes secret;
};

struct AttemptCtx {
  Target target;
  Sender<ConnectEvent> events;
  std::shared_ptr<Session> session;
  Listening listening;
  // Answers kept from the try before, each given once to the same question.
  std::vector<Outwaited> kept;
  // Answers (or, for questions of the server's own, just the fact of one) that came after the
  // server hung up: the attempt then tries once more rather than blaming the server.
  std::vector<Outwaited> outwaited;
  bool outwaited_any = false;
  // How long one request of the login may wait for the server (the connect timeout), and
  // whether one waited that long: the login then ends as stalled.
  std::chrono::seconds patience{30};
  bool stalled = false;
  ssh_session raw() const { return session->raw(); }
  // Notes an answer that came after the server hung up, for the next try.
  void late(const std::optional<fs::path>& key, const std::optional<base::SecretBytes>& answer);
};

using LoginResult = base::Result<LoginMethod, CloseReason>;

Task<LoginResult> login(AttemptCtx& a, Auth& auth);

// Whether a keyboard-interactive question asks for the login password.
bool is_password_question(std::string_view prompt, bool echo);

}  // namespace tarnwick::ssh::detail
