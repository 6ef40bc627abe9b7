#pragma once

// Asio makes its sockets without SOCK_CLOEXEC. Programs started through Qt (a browser for a
// link, a file manager for a folder) would inherit every connection and listener; each socket
// is marked as soon as it exists. Children started by posix_spawn close them regardless.

#include <fcntl.h>

namespace tarnwick::ssh::detail {

template <class Socket>
void close_on_exec(Socket& s) {
  if (!s.is_open()) return;
  const int fd = s.native_handle();
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace tarnwick::ssh::detail
