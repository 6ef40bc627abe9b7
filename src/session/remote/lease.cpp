#include "session/remote/lease.hpp"

#include <system_error>

#include "base/log.hpp"
#include "base/thread.hpp"

namespace tarnwick::session::pool {

namespace detail {

void run_lease(Job job, LeaseSender tx) {
  // The route waits on logins hop after hop; it gets a thread of its own so that the runtime's
  // two threads never wait on it.
  try {
    base::spawn("pool-lease", [job = std::move(job), tx]() {
      auto got = job(tx);
      if (tx.receiver_gone()) return;
      if (got.ok())
        tx.send(lease::Ready{std::move(got.value())});
      else
        tx.send(lease::Failed{std::move(got).error()});
    }).detach();
  } catch (const std::system_error& e) {
    log::error("pool: cannot start a lease: {}", e.what());
    tx.send(lease::Failed{
        ssh::close::Error{e.code().message(), ssh::close::ErrorKind::System, e.code().value()}});
  }
}

}  // namespace detail

ssh::Receiver<LeaseEvent> connect(Pool pool, Leasing leasing, ssh::KnownHosts kh) {
  auto [tx, rx] = ssh::make_pipe<LeaseEvent>();
  auto job = std::make_shared<Leasing>(std::move(leasing));
  detail::run_lease(
      [pool, job, kh = std::move(kh)](const LeaseSender& events) {
        return route::lease_through(pool, std::move(*job), kh, std::nullopt, events);
      },
      tx);
  return std::move(rx);
}

}  // namespace tarnwick::session::pool
