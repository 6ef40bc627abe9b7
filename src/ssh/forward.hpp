#pragma once

// Port forwarding over an open connection: local (a fixed target), dynamic (a SOCKS5 server on
// the local port) and remote (the server listens and we connect to a local target). The
// handles own the forwards: destroying one stops it and cuts its connections at once.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarnwick::ssh {

namespace detail {
class ForwardState;
class RemoteState;
}  // namespace detail

namespace forward_to {
struct Fixed {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const Fixed&) const = default;
};
struct Socks {
  bool operator==(const Socks&) const = default;
};
}  // namespace forward_to
using ForwardTo = std::variant<forward_to::Fixed, forward_to::Socks>;

// `Fixed { host: "db", port: 5432 }` or `Socks`.
std::string debug(const ForwardTo& to);
// Whether what a server or the system said of a failed connection is a refusal by the target.
bool mentions_refusal(std::string_view said);

// A connection that failed before it was relayed: where it was to go and what happened there.
struct ForwardFailure {
  std::chrono::steady_clock::time_point at;
  std::string target;    // "127.0.0.1:5432"
  bool refused = false;  // the target refused the connection
  std::string detail;    // otherwise what the server or the system said, cleaned for showing
};

// Counters of one forward, read by the interface without locks (each on its own), and the last
// failure behind a lock of its own.
struct ForwardStats {
  std::atomic<std::uint64_t> open{0};    // connections being relayed now
  std::atomic<std::uint64_t> total{0};   // connections accepted
  std::atomic<std::uint64_t> up{0};      // bytes toward the server side
  std::atomic<std::uint64_t> down{0};    // bytes from the server side
  std::atomic<std::uint64_t> failed{0};  // connections that failed before relaying

  void note_failure(ForwardFailure f) {
    std::lock_guard lock(failure_mutex_);
    last_failure_ = std::move(f);
  }
  std::optional<ForwardFailure> last_failure() const {
    std::lock_guard lock(failure_mutex_);
    return last_failure_;
  }

 private:
  mutable std::mutex failure_mutex_;
  std::optional<ForwardFailure> last_failure_;
};

class Forwarding {
 public:
  Forwarding(std::shared_ptr<detail::ForwardState> s, std::string address, std::uint16_t port,
             std::shared_ptr<ForwardStats> stats);
  Forwarding(Forwarding&&) noexcept = default;
  Forwarding& operator=(Forwarding&&) noexcept;
  ~Forwarding();

  // The address the listener is bound to, with the real port when 0 was asked.
  const std::string& local_address() const { return address_; }
  std::uint16_t local_port() const { return port_; }
  const std::shared_ptr<ForwardStats>& stats() const { return stats_; }

 private:
  std::shared_ptr<detail::ForwardState> state_;
  std::string address_;
  std::uint16_t port_ = 0;
  std::shared_ptr<ForwardStats> stats_;
};

enum class RemoteForwardError { Refused, Closed };
// "the server refused to listen", "the connection is closed".
const char* text(RemoteForwardError e);

class RemoteForwarding {
 public:
  RemoteForwarding(std::shared_ptr<detail::RemoteState> s, std::string bind, std::uint16_t port,
                   std::shared_ptr<ForwardStats> stats);
  RemoteForwarding(RemoteForwarding&&) noexcept = default;
  RemoteForwarding& operator=(RemoteForwarding&&) noexcept;
  ~RemoteForwarding();

  const std::string& bind() const { return bind_; }
  // The port the server listens on: the asked one, or the one it reported when 0 was asked.
  std::uint16_t port() const { return port_; }
  const std::shared_ptr<ForwardStats>& stats() const { return stats_; }

 private:
  std::shared_ptr<detail::RemoteState> state_;
  std::string bind_;
  std::uint16_t port_ = 0;
  std::shared_ptr<ForwardStats> stats_;
};

}  // namespace tarnwick::ssh
