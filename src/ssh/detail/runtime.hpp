#pragma once

// Asio for the files of this module only: the runtime's context, the pool for blocking work,
// and the small waiting steps every task uses.

#include <asio.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>

#include <chrono>
#include <memory>

namespace tarnwick::ssh::detail {

using Strand = asio::strand<asio::io_context::executor_type>;
template <class T>
using Task = asio::awaitable<T>;

// Completion that hands the error back instead of throwing it.
inline constexpr auto quiet = asio::experimental::as_tuple(asio::use_awaitable);

asio::io_context& io();
// Name resolution and key decoding: work that blocks stays off the runtime's two threads. Its
// own two threads are named "tarnwick-ssh-bg".
asio::io_context& blocking_pool();

Strand make_strand();

Task<void> sleep_for(std::chrono::milliseconds d);

// Runs `fn` on the blocking pool and resumes the caller on its own executor with the result.
// Not a coroutine itself, and it takes a reference: GCC 12 destroys non-trivial temporaries
// of a co_await expression twice, so callers pass a named function object.
template <class F>
auto off_runtime(const F& fn) -> Task<decltype(fn())> {
  using R = decltype(fn());
  auto shared = std::make_shared<F>(fn);
  return asio::co_spawn(
      blocking_pool(), [shared]() -> Task<R> { co_return (*shared)(); }, asio::use_awaitable);
}

// Runs the task that `make` returns on the blocking pool and resumes the caller on its own
// executor with its result: for a loop that blocks between its awaits (local file work). The
// task's own awaits resume it on the pool. `make` is kept alive until the task ends.
template <class F>
auto on_blocking_pool(const F& make) -> decltype(make()) {
  using R = typename decltype(make())::value_type;
  auto shared = std::make_shared<F>(make);
  return asio::co_spawn(
      blocking_pool(), [shared]() -> Task<R> { co_return co_await (*shared)(); },
      asio::use_awaitable);
}

}  // namespace tarnwick::ssh::detail
