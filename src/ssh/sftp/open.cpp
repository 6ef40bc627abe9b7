#include <unistd.h>

#include "base/log.hpp"
#include "ssh/sftp/channel_io.hpp"
#include "ssh/sftp/sftp.hpp"
#include "ssh/sftp/spawn.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;

namespace detail {

Task<Outcome<Sftp>> greet(std::shared_ptr<Client> c) {
  auto r = co_await c->handshake();
  if (!r) {
    auto text = message_of(r.error());
    log::info("sftp: the session did not start: {}", text);
    c->close();
    co_return base::err(SftpError{SftpErrorKind::NoSftp, std::move(text)});
  }
  co_return Sftp(std::make_shared<Session>(c));
}

Pending<Sftp> start(Strand strand, ssh::detail::IoPtr io, const Options& options) {
  auto c = std::make_shared<Client>(strand, std::move(io), options.request_limit);
  return run_on<Sftp>(strand, [c] { return greet(c); });
}

}  // namespace detail

Pending<Sftp> open_on_socket(int fd, Options options) {
  auto strand = ssh::detail::make_strand();
  using Socket = asio::local::stream_protocol::socket;
  std::error_code ec;
  Socket socket(strand);
  socket.assign(asio::local::stream_protocol(), fd, ec);
  if (ec) {
    ::close(fd);
    auto [reply, answer] = base::oneshot<Outcome<Sftp>>();
    reply.send(base::err(SftpError{SftpErrorKind::NoSftp, "I/O: " + ec.message()}));
    return std::move(answer);
  }
  auto io = std::make_unique<ssh::detail::StreamIo<Socket>>(std::move(socket));
  return start(strand, std::move(io), options);
}

}  // namespace tarnwick::ssh::sftp
