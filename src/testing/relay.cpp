/*
 * Forwards TCP connections from one loopback port to a list of local ports in rotation. The
 * constructor listens before it starts the accept thread, which in turn starts one carrier thread
 * for each connection whose target answered. Both kinds of thread poll for at most 50 ms at a
 * time, so that they notice stopping_ soon after the destructor sets it.
 */
#include "testing/relay.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "testing/peers.hpp"

namespace tarnwick::testing {

AlternatingRelay::AlternatingRelay(std::vector<int> target_ports)
    : targets_(std::move(target_ports)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listen_fd_, 16) != 0)
    throw std::runtime_error(std::string("relay: ") + std::strerror(errno));
  socklen_t len = sizeof a;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
}

AlternatingRelay::~AlternatingRelay() {
  stopping_ = true;
  // Joined first because only this thread adds to carriers_; after that the list is final.
  thread_.join();
  std::vector<std::thread> carriers;
  {
    std::lock_guard hold(lock_);
    carriers = std::move(carriers_);
  }
  for (auto& c : carriers) c.join();
  ::close(listen_fd_);
}

void AlternatingRelay::run() {
  std::size_t next = 0;
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++accepted_;
    // `next` advances even when the target cannot be reached: with two targets, connections go to
    // the first, second, first and so on. The list must not be empty, as the remainder would
    // divide by zero.
    int server = connect_local(targets_[next++ % targets_.size()]);
    if (server < 0) {
      ::close(client);
      continue;
    }
    std::lock_guard hold(lock_);
    carriers_.emplace_back([this, client, server] { carry(client, server); });
  }
}

// Copies both ways until either side ends; the end is passed on to the other.
void AlternatingRelay::carry(int client, int server) {
  char buf[65536];
  pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  bool open = true;
  while (open && !stopping_) {
    if (::poll(p, 2, 50) <= 0) continue;
    for (int i = 0; i < 2 && open; ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(p[i].fd, buf, sizeof buf);
      // The test of `n` comes first, so a negative count never reaches the cast.
      if (n <= 0 || !write_all(p[1 - i].fd, std::string(buf, static_cast<std::size_t>(n))))
        open = false;
    }
  }
  ::close(client);
  ::close(server);
}

}  // namespace tarnwick::testing
