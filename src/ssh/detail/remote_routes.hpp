#pragma once

// Where the connections the server accepts for our remote forwards go: one table per
// connection, matched on the address and port the server says a connection arrived on.

#include <libssh/libssh.h>
#include <libssh/server.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "ssh/pipe.hpp"

namespace tarnwick::ssh::detail {

// A forwarded connection the server announced and waits to hear about: confirmed with
// `accept`, refused with `refuse` or by dropping it. Used on the connection's strand only.
class Incoming {
 public:
  Incoming() = default;
  Incoming(ssh_message m, std::string from) : msg_(m), from_(std::move(from)) {}
  Incoming(Incoming&& o) noexcept
      : msg_(std::exchange(o.msg_, nullptr)), from_(std::move(o.from_)) {}
  Incoming& operator=(Incoming&& o) noexcept {
    if (this != &o) {
      refuse();
      msg_ = std::exchange(o.msg_, nullptr);
      from_ = std::move(o.from_);
    }
    return *this;
  }
  ~Incoming() { refuse(); }

  const std::string& from() const { return from_; }
  // The channel, or null when the library could not confirm it.
  ssh_channel accept() {
    if (!msg_) return nullptr;
    ssh_channel ch = ssh_message_channel_request_open_reply_accept(msg_);
    ssh_message_free(std::exchange(msg_, nullptr));
    return ch;
  }
  void refuse() {
    if (!msg_) return;
    ssh_message_reply_default(msg_);
    ssh_message_free(std::exchange(msg_, nullptr));
  }
  // The connection ended: nothing can be answered any more.
  void forget() {
    if (msg_) ssh_message_free(std::exchange(msg_, nullptr));
  }

 private:
  ssh_message msg_ = nullptr;
  std::string from_;
};

class RemoteRoutes {
 public:
  std::uint64_t add(std::string address, std::uint32_t port, Sender<Incoming> to) {
    std::lock_guard lock(mu_);
    routes_.push_back({std::move(address), port, ++last_id_, std::move(to)});
    return last_id_;
  }
  // Drops every route (and what waits in them) while the library's session still exists.
  void clear() {
    std::vector<Route> gone;
    {
      std::lock_guard lock(mu_);
      gone.swap(routes_);
    }
  }
  void remove(std::uint64_t id) {
    std::lock_guard lock(mu_);
    std::erase_if(routes_, [&](const Route& r) { return r.id == id; });
  }
  void set_port(std::uint64_t id, std::uint32_t port) {
    std::lock_guard lock(mu_);
    for (auto& r : routes_)
      if (r.id == id) {
        r.port = port;
        return;
      }
  }
  // The exact address and port first, else the first route on that port.
  void route(const std::string& address, std::uint32_t port, Incoming in) {
    std::lock_guard lock(mu_);
    const Route* best = nullptr;
    for (auto& r : routes_)
      if (r.port == port && r.address == address) {
        best = &r;
        break;
      }
    if (!best)
      for (auto& r : routes_)
        if (r.port == port) {
          best = &r;
          break;
        }
    if (!best) {
      log::debug("remote forward: nothing listens on {}:{} (from {})", address, port, in.from());
      return;
    }
    best->to.send(std::move(in));
  }

 private:
  struct Route {
    std::string address;
    std::uint32_t port;
    std::uint64_t id;
    Sender<Incoming> to;
  };
  std::mutex mu_;
  std::uint64_t last_id_ = 0;
  std::vector<Route> routes_;
};

}  // namespace tarnwick::ssh::detail
