#pragma once

// A TCP relay on 127.0.0.1 that carries each direction at a fixed rate: a slow link in front of
// a test sshd. Threads of the test process; stopped (sockets shut, threads joined) on
// destruction.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarnwick::transfer::test {

class Relay {
 public:
  Relay(int to_port, std::size_t bytes_per_second) : to_(to_port), rate_(bytes_per_second) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 4) != 0)
      throw std::runtime_error("relay: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    accepter_ = std::thread([this] { accept_loop(); });
  }
  ~Relay() {
    stopping_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    accepter_.join();
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
    for (auto& th : pumps_) th.join();
    for (int fd : fds_) ::close(fd);
    ::close(listen_);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;
  int port() const { return port_; }

 private:
  void accept_loop() {
    for (;;) {
      int in = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (in < 0 || stopping_) {
        if (in >= 0) ::close(in);
        return;
      }
      int out = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<std::uint16_t>(to_));
      if (::connect(out, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(in);
        ::close(out);
        continue;
      }
      fds_.push_back(in);
      fds_.push_back(out);
      pumps_.emplace_back([this, in, out] { pump(in, out); });
      pumps_.emplace_back([this, in, out] { pump(out, in); });
    }
  }
  // Sends at most `rate_` bytes per second, in slices of a tenth of it; time left idle is not
  // saved up for a burst later.
  void pump(int from, int to) {
    std::vector<char> buf(rate_ / 10);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
      auto n = ::read(from, buf.data(), buf.size());
      if (n <= 0) break;
      for (ssize_t off = 0; off < n;) {
        auto w = ::write(to, buf.data() + off, static_cast<std::size_t>(n - off));
        if (w <= 0) return (void)::shutdown(from, SHUT_RDWR);
        off += w;
      }
      next = std::max(next, std::chrono::steady_clock::now()) +
             std::chrono::microseconds(static_cast<std::size_t>(n) * 1'000'000 / rate_);
      std::this_thread::sleep_until(next);
    }
    ::shutdown(to, SHUT_WR);
  }

  int to_;
  std::size_t rate_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread accepter_;
  std::vector<int> fds_;
  std::vector<std::thread> pumps_;
};

}  // namespace tarnwick::transfer::test
