/*
 * Turns a socket descriptor into a ready Sftp. The descriptor is wrapped in a stream on a fresh
 * strand, a Client is built on that stream, and the handshake runs on the strand before a Session
 * is made around the client.
 */
#include <unistd.h>

#include "base/log.hpp"
#include "ssh/sftp/channel_io.hpp"
#include "ssh/sftp/sftp.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;

namespace detail {

Task<Outcome<Sftp>> greet(std::shared_ptr<Client> c, std::optional<Connection> connection) {
  auto r = co_await c->handshake();
  if (!r) {
    auto text = message_of(r.error());
    log::info("sftp: the session did not start: {}", text);
    c->close();
    co_return base::err(SftpError{SftpErrorKind::NoSftp, std::move(text)});
  }
  auto session = std::make_shared<Session>(c);
  session->tenancy()->connection = std::move(connection);
  co_return Sftp(std::move(session));
}

Pending<Sftp> start(Strand strand, StreamPtr io, const Options& options,
                    std::optional<Connection> connection) {
  auto c = std::make_shared<Client>(strand, std::move(io), options.request_limit);
  // greet takes both by value, so its coroutine frame has its own copies and does not depend on
  // this closure.
  return run_on<Sftp>(strand, [c, connection] { return greet(c, connection); });
}

}  // namespace detail

Pending<Sftp> open_on_socket(int fd, Options options) {
  auto strand = ssh::detail::make_strand();
  std::error_code ec;
  auto io = socket_stream(fd, strand, ec);
  if (!io) {
    ::close(fd);
    // No client exists yet, so the failure goes through a oneshot that is already answered when
    // returned.
    auto [reply, answer] = base::oneshot<Outcome<Sftp>>();
    reply.send(base::err(SftpError{SftpErrorKind::NoSftp, "I/O: " + ec.message()}));
    return std::move(answer);
  }
  return start(strand, std::move(io), options);
}

}  // namespace tarnwick::ssh::sftp
