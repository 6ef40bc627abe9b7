#include "ssh/detail/runtime.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ssh/runtime.hpp"

namespace tarnwick::ssh {

namespace detail {

namespace {

struct Runtime {
  asio::io_context ctx{2};
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(ctx);
  asio::io_context pool{2};
  asio::executor_work_guard<asio::io_context::executor_type> pool_work =
      asio::make_work_guard(pool);

  Runtime() {
    try {
      for (int i = 0; i < 4; ++i) {
        auto& c = i < 2 ? ctx : pool;
        const char* name = i < 2 ? "tarnwick-ssh" : "tarnwick-ssh-bg";
        // Named by the creator, so the name is there as soon as the runtime is.
        std::thread worker([&c] { c.run(); });
        pthread_setname_np(worker.native_handle(), name);
        worker.detach();
      }
    } catch (const std::system_error&) {
      std::fputs("the SSH runtime starts unless the system refuses new threads\n", stderr);
      std::abort();
    }
  }
};

Runtime& rt() {
  // Never destroyed: detached tasks may still run while the process exits.
  static Runtime* r = new Runtime();
  return *r;
}

}  // namespace

asio::io_context& io() { return rt().ctx; }
asio::io_context& blocking_pool() { return rt().pool; }
Strand make_strand() { return asio::make_strand(io()); }

Task<void> sleep_for(std::chrono::milliseconds d) {
  asio::steady_timer t(co_await asio::this_coro::executor, d);
  co_await t.async_wait(asio::use_awaitable);
}

}  // namespace detail

void ensure_runtime() { (void)detail::io(); }

void spawn(std::function<void()> fn) { asio::post(detail::io(), std::move(fn)); }

}  // namespace tarnwick::ssh
