#pragma once

// For tasks of other modules that run on the SSH runtime as coroutines: awaiting a reply slot
// or an event stream suspends the task instead of holding one of the runtime's two threads.
// A task resumes on its own executor (a strand), whichever thread answered.
//
// GCC 12 destroys non-trivial temporaries of a co_await expression twice: pass named values
// (or std::move of them) to the functions below, never a temporary built in the expression.

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "base/oneshot.hpp"
#include "base/waker.hpp"
#include "ssh/detail/runtime.hpp"
#include "ssh/pipe.hpp"
#include "ssh/sftp/pending.hpp"

namespace tarnwick::ssh {

template <class T>
using Task = detail::Task<T>;
using Strand = detail::Strand;
using detail::blocking_pool;
using detail::off_runtime;
using detail::on_blocking_pool;

// A new strand of the runtime (started on first use).
inline Strand task_strand() { return detail::make_strand(); }

// The answer of a one-shot slot; nullopt when it was cancelled.
template <class T>
Task<std::optional<T>> answer_of(base::Answer<T> answer) {
  auto ex = co_await asio::this_coro::executor;
  auto* slot = &answer;
  auto* home = &ex;
  // The initiation captures only pointers: nothing non-trivial is a temporary here.
  auto got = co_await asio::async_initiate<const asio::use_awaitable_t<>, void(std::optional<T>)>(
      [slot, home](auto handler) {
        using H = decltype(handler);
        auto h = std::make_shared<H>(std::move(handler));
        auto to = *home;
        slot->on_ready([h, to](std::optional<T> v) {
          auto value = std::make_shared<std::optional<T>>(std::move(v));
          asio::post(to, [h, value]() mutable { std::move (*h)(std::move(*value)); });
        });
      },
      asio::use_awaitable);
  co_return got;
}

// An SFTP operation's outcome; an abandoned slot is a failure, as `sftp::wait` has it.
template <class T>
Task<sftp::Outcome<T>> result_of(sftp::Pending<T> pending) {
  auto v = co_await answer_of(std::move(pending));
  if (!v)
    co_return base::err(sftp::SftpError{sftp::SftpErrorKind::Other, "the operation was abandoned",
                                        sftp::SftpCause::Abandoned});
  co_return std::move(*v);
}

// A wake-up that a task on one strand awaits and any thread gives. Wake-ups that come while
// nobody waits are kept (as one), so none is lost between a look and a wait.
class Signal {
 public:
  explicit Signal(asio::any_io_executor ex) : s_(std::make_shared<State>(ex)) {}
  // Any thread.
  void notify() const {
    auto s = s_;
    asio::post(s->ex, [s] {
      s->raised = true;
      s->timer.cancel();
    });
  }
  // On the executor given at construction.
  Task<void> wait() const {
    auto s = s_;
    if (!s->raised) {
      s->timer.expires_at(asio::steady_timer::time_point::max());
      auto [ec] = co_await s->timer.async_wait(detail::quiet);
      (void)ec;  // cancelled is the wake-up itself
    }
    s->raised = false;
  }
  // A waker for a channel: items or its end notify this signal.
  std::shared_ptr<base::Waker> waker() const {
    auto self = *this;
    return std::make_shared<base::FunctionWaker>([self] { self.notify(); });
  }

 private:
  struct State {
    explicit State(asio::any_io_executor e) : ex(e), timer(e) {}
    asio::any_io_executor ex;
    asio::steady_timer timer;
    bool raised = false;
  };
  std::shared_ptr<State> s_;
};

// Receives a stream in a task: `next` suspends while nothing is queued. Items are taken in
// batches, which also frees a capped stream's room for its producer at once.
template <class T>
class Inbox {
 public:
  Inbox(Receiver<T> rx, asio::any_io_executor ex) : rx_(std::move(rx)), signal_(ex) {
    rx_.set_waker(signal_.waker());
  }
  // The next item in order; nullopt once the producer ended and everything was taken.
  Task<std::optional<T>> next() {
    for (;;) {
      if (!queued_.empty()) {
        std::optional<T> out(std::move(queued_.front()));
        queued_.pop_front();
        co_return out;
      }
      bool ended = rx_.closed();
      for (auto& item : rx_.drain()) queued_.push_back(std::move(item));
      if (!queued_.empty()) continue;
      if (ended) co_return std::nullopt;
      co_await signal_.wait();
    }
  }
  // Drops the stream: the producer learns nobody listens.
  void drop() {
    queued_.clear();
    rx_.drop();
  }

 private:
  Receiver<T> rx_;
  Signal signal_;
  std::deque<T> queued_;
};

}  // namespace tarnwick::ssh
