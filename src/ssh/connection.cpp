#include "ssh/connection.hpp"

#include "ssh/detail/session.hpp"

namespace tarnwick::ssh {

Connection::Connection(std::shared_ptr<detail::Session> session, Target target,
                       LoginMethod method, std::shared_ptr<JumpHop> hop)
    : session_(std::move(session)),
      target_(std::move(target)),
      method_(std::move(method)),
      hop_(std::move(hop)) {}

void Connection::disconnect() const {
  auto hop = hop_;
  // A chain opened for this connection alone closes from the last hop back to the first.
  session_->disconnect([hop] {
    if (hop && hop->alone) hop->connection.disconnect();
  });
}

bool Connection::is_closed() const { return session_->closed(); }

std::optional<CloseReason> Connection::closed_reason() const {
  if (!session_->closed()) return std::nullopt;
  return session_->reason();
}

}  // namespace tarnwick::ssh
