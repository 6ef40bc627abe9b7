#pragma once

// The way to an SSH server, hop by hop: directly, through a proxy, or through jump hosts, of
// which saved ones are leased from the pool (and put into it when they had to log in).
//
// The functions here block their thread until the route is reached or fails; they run on a
// lease's own thread, never on the UI thread. Progress and the questions of every login on the
// way go to the lease's listener; once the listener is gone (checked every 200 ms) the login in
// progress is abandoned.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "session/remote/pool.hpp"
#include "ssh/attempt.hpp"
#include "ssh/known_hosts.hpp"
#include "ssh/pipe.hpp"

namespace tarnwick::session {

struct Upstream;

namespace pool {
// The login data of a pooled start: none asks only for the live pooled connection and never
// logs in. Secrets inside are wiped when it goes.
using Login = std::optional<ssh::Auth>;
}  // namespace pool

// One saved connection to be leased from the pool, or logged in when it is not live.
struct Leasing {
  pool::Login login;
  ssh::Target target;
  std::unique_ptr<Upstream> upstream;  // none: reached directly
  std::uint64_t id = 0;
};

namespace upstream {
struct Direct {};
struct Proxy {
  ssh::Proxy proxy;
};
struct Saved {
  std::string name;
  Leasing leasing;
};
struct Typed {
  ssh::Target target;
  std::vector<ssh::fs::path> keys;  // tried by an automatic login
  std::unique_ptr<Upstream> upstream;
};
}  // namespace upstream

struct Upstream {
  std::variant<upstream::Direct, upstream::Proxy, upstream::Saved, upstream::Typed> v;
  // Names the route: empty when direct; equal routes give equal texts.
  std::string way() const;
};

// The way of an optional upstream (none: direct).
std::string way_of(const std::unique_ptr<Upstream>& up);

namespace lease {
struct Ready {
  std::shared_ptr<pool::Shared> shared;
};
struct Failed {
  ssh::CloseReason reason;
};
}  // namespace lease
// The login kinds of a session's events, then the lease's result.
using LeaseEvent = std::variant<ssh::event::Hop, ssh::event::Connecting, ssh::event::HostKey,
                                ssh::event::LoggingIn, ssh::event::Secret, ssh::event::Questions,
                                ssh::event::ProxyCert, lease::Ready, lease::Failed>;

// Where the progress and questions of a route's logins go, and how the route learns that nobody
// listens any more (the login in progress is then given up).
class LeaseSender {
 public:
  LeaseSender() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): a channel's sender is the usual listener.
  LeaseSender(ssh::Sender<LeaseEvent> tx)
      : sink_([tx](LeaseEvent e) { return tx.send(std::move(e)); }),
        gone_([tx] { return tx.receiver_gone(); }),
        on_gone_([tx](std::function<void()> fn) { tx.when_receiver_gone(std::move(fn)); }) {}
  explicit LeaseSender(std::shared_ptr<base::Channel<LeaseEvent>> ch)
      : LeaseSender(ssh::Sender<LeaseEvent>(std::move(ch))) {}
  LeaseSender(std::function<bool(LeaseEvent)> sink, std::function<bool()> gone)
      : sink_(std::move(sink)), gone_(std::move(gone)) {}

  // False when nobody listens; the event (and any reply slot in it) is dropped.
  bool send(LeaseEvent e) const { return sink_ && sink_(std::move(e)); }
  bool receiver_gone() const { return !gone_ || gone_(); }
  // Runs `fn` as soon as nobody listens, where the listener can tell (a channel's sender);
  // otherwise the route only sees it at its next look.
  void when_gone(std::function<void()> fn) const {
    if (on_gone_) on_gone_(std::move(fn));
  }

 private:
  std::function<bool(LeaseEvent)> sink_;
  std::function<bool()> gone_;
  std::function<void(std::function<void()>)> on_gone_;
};

namespace route {

// The display form of a target.
inline std::string address(const ssh::Target& t) { return t.display(); }

template <class T>
using Found = base::Result<T, ssh::CloseReason>;

// The end of the route, and the pooled hops the caller holds while it uses it.
struct Reached {
  ssh::Via via;
  std::vector<std::shared_ptr<pool::Shared>> held;
};
Found<Reached> reach(Upstream up, const pool::Pool& pool, const ssh::KnownHosts& kh,
                     const LeaseSender& events);

struct LoggedIn {
  ssh::Connection connection;
  std::vector<std::shared_ptr<pool::Shared>> held;
};
Found<LoggedIn> login_through(ssh::Target target, ssh::Auth auth, std::unique_ptr<Upstream> up,
                              const ssh::KnownHosts& kh, std::optional<ssh::HopName> hop,
                              const pool::Pool& pool, const LeaseSender& events);

// Reuses the live pooled connection of the leasing, or logs in and pools the new one.
Found<std::shared_ptr<pool::Shared>> lease_through(const pool::Pool& pool, Leasing leasing,
                                                   const ssh::KnownHosts& kh,
                                                   std::optional<ssh::HopName> hop,
                                                   const LeaseSender& events);

}  // namespace route
}  // namespace tarnwick::session
