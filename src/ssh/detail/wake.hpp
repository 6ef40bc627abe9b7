#pragma once

// Wakes a task on a strand from any thread: channel wakers and callbacks poke it, the task
// waits for the next poke (or a time limit) between its passes.

#include <memory>

#include "base/waker.hpp"
#include "ssh/detail/runtime.hpp"

namespace tarnwick::ssh::detail {

class Wake : public std::enable_shared_from_this<Wake> {
 public:
  explicit Wake(Strand strand) : strand_(std::move(strand)), timer_(strand_) {
    timer_.expires_at(asio::steady_timer::time_point::max());
  }
  const Strand& strand() const { return strand_; }
  // On the strand.
  void poke() {
    dirty_ = true;
    timer_.cancel();
  }
  // From any thread.
  void poke_later() {
    asio::post(strand_, [self = shared_from_this()] { self->poke(); });
  }
  std::shared_ptr<base::Waker> waker() {
    return std::make_shared<base::FunctionWaker>([weak = std::weak_ptr<Wake>(shared_from_this())] {
      if (auto s = weak.lock()) s->poke_later();
    });
  }
  // Returns at once when poked since the last wait.
  Task<void> wait(std::chrono::milliseconds limit) {
    using namespace asio::experimental::awaitable_operators;
    if (!dirty_) {
      asio::steady_timer t(strand_, limit);
      co_await (timer_.async_wait(quiet) || t.async_wait(quiet));
    }
    dirty_ = false;
  }

 private:
  Strand strand_;
  asio::steady_timer timer_;
  bool dirty_ = false;
};

}  // namespace tarnwick::ssh::detail
