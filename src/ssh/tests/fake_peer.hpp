#pragma once

// A TCP listener on 127.0.0.1 that is not an SSH server: it sends fixed bytes and then hangs
// up or stays silent, for the attempt's reading of early failures.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::ssh::test {

class FakePeer {
 public:
  FakePeer(std::string greeting, bool hang_up) : greeting_(std::move(greeting)), hang_up_(hang_up) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~FakePeer() {
    stop_ = true;
    thread_.join();
    for (int c : held_) ::close(c);
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  void run() {
    while (!stop_) {
      // A silent peer lets go of a connection once the client has closed it. What the client
      // sent first (its greeting) is read away whole, or the end would be seen only after one
      // byte per turn of this loop.
      for (auto it = held_.begin(); it != held_.end();) {
        char b[512];
        ssize_t n;
        while ((n = ::recv(*it, b, sizeof b, MSG_DONTWAIT)) > 0) {
        }
        if (n == 0) {
          ::close(*it);
          it = held_.erase(it);
        } else {
          ++it;
        }
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      if (!greeting_.empty()) (void)!::write(c, greeting_.data(), greeting_.size());
      if (hang_up_) {
        // Read what the client sent first: closing over unread bytes would reset the
        // connection instead of ending it.
        ::shutdown(c, SHUT_WR);
        char sink[4096];
        pollfd r{c, POLLIN, 0};
        while (::poll(&r, 1, 200) > 0 && ::recv(c, sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
        ::close(c);
      } else
        held_.push_back(c);
    }
  }
  std::string greeting_;
  bool hang_up_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace tarnwick::ssh::test
