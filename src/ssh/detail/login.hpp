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
  LoginQuestion question;
  base::SecretBytes secret;
};

// Names the password questions of one attempt as they come: the first one, that question asked
// again after the server refused, and every other a further question. A try is one password
// request or one keyboard-interactive start.
class QuestionTrail {
 public:
  void new_try() { in_try_ = false; }
  // The first step of the login is done (a method the server accepted only partly, `how` in
  // words): every question from now on is a further one.
  void first_step_done(std::string how);
  // Names a password question the login puts (or answers with the password it was given).
  // `refused`: the server refused an answer of this attempt before.
  LoginQuestion name(LoginQuestion::Method method, std::string prompt, bool refused);
  // What the first step was, for the log line of a further one.
  std::string first_step() const;

 private:
  std::optional<LoginQuestion> first_;
  std::string done_how_;
  bool done_ = false;
  bool in_try_ = false;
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
  QuestionTrail questions;
  // Keyboard-interactive rounds of the attempt that held a question.
  std::uint32_t question_rounds = 0;
  ssh_session raw() const { return session->raw(); }
  // Notes an answer that came after the server hung up, for the next try: kept only when its
  // question keeps answers.
  void late(const std::optional<fs::path>& key, const LoginQuestion& question,
            const std::optional<base::SecretBytes>& answer);
};

using LoginResult = base::Result<LoginMethod, CloseReason>;

Task<LoginResult> login(AttemptCtx& a, Auth& auth);

}  // namespace tarnwick::ssh::detail
