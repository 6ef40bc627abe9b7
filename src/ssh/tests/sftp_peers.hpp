#pragma once

// SFTP peers for the client's tests: OpenSSH's sftp-server on a socket pair (the real
// protocol without an SSH connection around it), a scripted server for replies no sane server
// sends, and an sshd whose sessions run sftp-server as its own process.

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "ssh/sftp/packet.hpp"
#include "ssh/sftp/sftp.hpp"
#include "testing/process.hpp"

extern char** environ;

namespace tarnwick::ssh::sftp::test {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;

inline constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";

inline std::pair<int, int> socket_pair() {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
    throw std::runtime_error("socketpair failed");
  return {sv[0], sv[1]};
}

template <class T>
Outcome<T> done(Pending<T>&& p) {
  return sftp::wait(std::move(p));
}

// sftp-server started in `root`, speaking on one end of a socket pair.
class LocalServer {
 public:
  explicit LocalServer(const fs::path& root) {
    auto [ours, theirs] = socket_pair();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, theirs, 0);
    posix_spawn_file_actions_adddup2(&fa, theirs, 1);
    posix_spawn_file_actions_addchdir_np(&fa, root.c_str());
    char* argv[] = {const_cast<char*>(kSftpServer), nullptr};
    int rc = posix_spawn(&pid_, kSftpServer, &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(theirs);
    if (rc != 0) {
      ::close(ours);
      throw std::runtime_error("cannot start sftp-server");
    }
    fd_ = ours;
  }
  ~LocalServer() {
    if (fd_ >= 0) ::close(fd_);
    if (reaped_) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // True once the server has exited by itself (its input ended), within `limit`.
  bool exits_within(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    do {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return reaped_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  pid_t pid() const { return pid_; }
  Sftp open(Options o = {}) {
    auto fd = fd_;
    fd_ = -1;
    auto r = done(open_on_socket(fd, o));
    if (!r) throw std::runtime_error("no session: " + r.error().message);
    return *r;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
};

// A packet read from or written to a scripted server's socket.
struct Packet {
  std::uint8_t type = 0;
  std::uint32_t id = 0;
  std::string rest;  // after type and id
};

inline bool read_exact(int fd, char* p, std::size_t n) {
  while (n > 0) {
    auto r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

inline std::optional<Packet> read_packet(int fd) {
  char len[4];
  if (!read_exact(fd, len, 4)) return std::nullopt;
  std::uint32_t n = 0;
  for (char c : len) n = (n << 8) | static_cast<std::uint8_t>(c);
  std::string body(n, '\0');
  if (!read_exact(fd, body.data(), n)) return std::nullopt;
  wire::Reader r(body);
  Packet p;
  p.type = r.u8().value_or(0);
  if (p.type != wire::INIT) p.id = r.u32().value_or(0);
  p.rest = body.substr(p.type == wire::INIT ? 1 : 5);
  return p;
}

inline void send_raw(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    auto w = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (w <= 0) return;
    at += static_cast<std::size_t>(w);
  }
}

inline std::string version_packet(std::uint32_t v = 3) {
  return wire::Writer(wire::VERSION).u32(v).finish();
}

// Runs `script` on its own thread with the server's end; it usually starts by answering INIT.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::function<void(int fd)> script) {
    auto [ours, theirs] = socket_pair();
    client_fd_ = ours;
    fd_ = theirs;
    thread_ = std::thread([this, script = std::move(script)] {
      script(fd_);
      ::shutdown(fd_, SHUT_WR);
      // Stay until the client hangs up, so nothing is cut short by our leaving.
      char c;
      while (::read(fd_, &c, 1) > 0) {
      }
    });
  }
  ~ScriptedServer() {
    if (client_fd_ >= 0) ::close(client_fd_);
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  Outcome<Sftp> open(Options o = {}) {
    auto fd = client_fd_;
    client_fd_ = -1;
    return done(open_on_socket(fd, o));
  }

 private:
  int client_fd_ = -1;
  int fd_ = -1;
  std::thread thread_;
};

}  // namespace tarnwick::ssh::sftp::test
