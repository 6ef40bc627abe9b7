/*
 * Ends a connection through one path, `end_session`, whether `disconnect` is called or the last
 * copy goes, and answers state queries from the shared session.
 */
#include "ssh/connection.hpp"

#include "ssh/detail/session.hpp"

namespace tarnwick::ssh {

namespace {
void end_session(const std::shared_ptr<detail::Session>& session, std::shared_ptr<JumpHop> hop) {
  // A chain opened for this connection alone closes from the last hop back to the first.
  session->disconnect([hop = std::move(hop)] {
    if (hop && hop->alone) hop->connection.disconnect();
  });
}
}  // namespace

// Not copyable, because each destructor run ends the session.
struct Connection::Owner {
  Owner(std::shared_ptr<detail::Session> s, std::shared_ptr<JumpHop> h)
      : session(std::move(s)), hop(std::move(h)) {}
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  std::shared_ptr<detail::Session> session;
  std::shared_ptr<JumpHop> hop;
  // Moving the hop into the callback keeps it alive after this owner is gone.
  ~Owner() { end_session(session, std::move(hop)); }
};

// `owner_` is built from the members, as the parameters were already moved from; it must stay
// declared after them.
Connection::Connection(std::shared_ptr<detail::Session> session, Target target, LoginMethod method,
                       std::shared_ptr<JumpHop> hop)
    : session_(std::move(session)),
      target_(std::move(target)),
      method_(std::move(method)),
      hop_(std::move(hop)),
      owner_(std::make_shared<Owner>(session_, hop_)) {}

// Copies the hop, so the owner's destructor later ends the same session again.
void Connection::disconnect() const { end_session(session_, hop_); }

bool Connection::is_closed() const { return session_->closed(); }

CloseReason Connection::lost() const { return session_->lost(); }

std::optional<CloseReason> Connection::closed_reason() const {
  if (!session_->closed()) return std::nullopt;
  return session_->reason();
}

}  // namespace tarnwick::ssh
