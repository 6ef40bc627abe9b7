#include "ssh/detail/runtime.hpp"

#include <libssh/libssh.h>
#include <openssl/crypto.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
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

  // Workers still inside run(): the exit waits for them to leave.
  std::atomic<int> running{0};
  // The process whose threads they are.
  const pid_t owner = ::getpid();

  Runtime() {
    // A peer that hangs up turns the next write on its socket into SIGPIPE, which would end the
    // whole program; the write's EPIPE is handled where it happens.
    std::signal(SIGPIPE, SIG_IGN);
    try {
      for (int i = 0; i < 4; ++i) {
        auto& c = i < 2 ? ctx : pool;
        const char* name = i < 2 ? "tarnwick-ssh" : "tarnwick-ssh-bg";
        running.fetch_add(1);
        // Named by the creator, so the name is there as soon as the runtime is.
        std::thread worker([this, &c] {
          c.run();
          // The crypto library's state of this thread is freed here, while the library is
          // still there: left to the thread's own end, it would be freed after the exit has
          // torn the library down (the exit stops waiting as soon as the count below drops).
          OPENSSL_thread_stop();
          running.fetch_sub(1);
        });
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
  static Runtime* r = [] {
    // The crypto libraries register their own exit handler when first set up. Setting them up
    // here, before ours is registered, makes theirs run after ours whatever starts first later.
    // OpenSSL treats an empty option set as already done and sets nothing up, so name one.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    ssh_init();
    auto* made = new Runtime();
    // The crypto libraries free their state as the process exits; a task still running on a
    // worker would then use freed memory. Handlers registered later run earlier, so this one
    // stops the workers first and gives their current step a moment to finish.
    std::atexit([] {
      // A forked child has none of the workers, only a copy of the locks they were waiting
      // on: stopping the contexts there would wait for waiters that do not exist.
      if (::getpid() != r->owner) return;
      r->ctx.stop();
      r->pool.stop();
      for (int i = 0; i < 100 && r->running.load() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    return made;
  }();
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
