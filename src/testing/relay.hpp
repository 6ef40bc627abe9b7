#pragma once

// A man in the middle on 127.0.0.1: each connection it accepts is carried to the next of its
// targets in turn, so that logins to one host and port meet different servers (and host keys).

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick::testing {

class AlternatingRelay {
 public:
  explicit AlternatingRelay(std::vector<int> target_ports);
  ~AlternatingRelay();
  AlternatingRelay(const AlternatingRelay&) = delete;
  AlternatingRelay& operator=(const AlternatingRelay&) = delete;
  int port() const { return port_; }
  int connections() const { return accepted_.load(); }

 private:
  void run();
  void carry(int client, int server);

  std::vector<int> targets_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::thread> carriers_;
};

}  // namespace tarnwick::testing
