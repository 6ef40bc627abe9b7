#pragma once

// A reply slot: one side answers once, the other waits for the answer or learns that none will
// come. `Reply` (the answering side) is move-only; answering twice is refused, and dropping it
// unanswered cancels the slot, so a waiter is never left hanging.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tarnwick::base {

namespace detail {
template <class T>
struct OneShotState {
  std::mutex mu;
  std::condition_variable cv;
  std::optional<T> value;
  bool done = false;  // answered or cancelled
  bool receiver_gone = false;
  std::function<void(std::optional<T>)> on_ready;
};
}  // namespace detail

template <class T>
class Reply {
 public:
  Reply() = default;
  explicit Reply(std::shared_ptr<detail::OneShotState<T>> s) : s_(std::move(s)) {}
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&& other) noexcept {
    if (this != &other) {
      cancel();
      s_ = std::move(other.s_);
    }
    return *this;
  }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() { cancel(); }

  // False when the slot was already answered or cancelled, or the waiting side is gone.
  bool send(T value) { return finish(std::optional<T>(std::move(value))); }

  // Answers "no answer": the waiter gets nullopt.
  void cancel() { finish(std::nullopt); }

  bool valid() const { return s_ != nullptr; }
  bool receiver_alive() const {
    if (!s_) return false;
    std::lock_guard lock(s_->mu);
    return !s_->receiver_gone;
  }

 private:
  bool finish(std::optional<T> value) {
    if (!s_) return false;
    auto s = std::move(s_);
    std::function<void(std::optional<T>)> cb;
    bool delivered;
    {
      std::lock_guard lock(s->mu);
      if (s->done) return false;
      s->done = true;
      delivered = value.has_value() && !s->receiver_gone;
      if (s->on_ready) {
        cb = std::move(s->on_ready);
      } else {
        s->value = std::move(value);
      }
    }
    s->cv.notify_all();
    if (cb) cb(std::move(value));
    return delivered;
  }

  std::shared_ptr<detail::OneShotState<T>> s_;
};

template <class T>
class Answer {
 public:
  Answer() = default;
  explicit Answer(std::shared_ptr<detail::OneShotState<T>> s) : s_(std::move(s)) {}
  Answer(Answer&&) noexcept = default;
  Answer& operator=(Answer&&) noexcept = default;
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  ~Answer() {
    if (!s_) return;
    std::lock_guard lock(s_->mu);
    s_->receiver_gone = true;
  }

  // Waits for the answer; nullopt when the slot was cancelled.
  std::optional<T> wait() {
    std::unique_lock lock(s_->mu);
    s_->cv.wait(lock, [&] { return s_->done; });
    return take_locked();
  }

  template <class Rep, class Period>
  std::optional<T> wait_for(std::chrono::duration<Rep, Period> d) {
    std::unique_lock lock(s_->mu);
    s_->cv.wait_for(lock, d, [&] { return s_->done; });
    return take_locked();
  }

  bool ready() const {
    std::lock_guard lock(s_->mu);
    return s_->done;
  }

  // Runs `fn` once with the answer (or nullopt), on the answering thread, or at once when the
  // answer is already here. The answer is then not available to `wait`.
  void on_ready(std::function<void(std::optional<T>)> fn) {
    std::unique_lock lock(s_->mu);
    if (s_->done) {
      auto v = take_locked();
      lock.unlock();
      fn(std::move(v));
      return;
    }
    s_->on_ready = std::move(fn);
  }

 private:
  std::optional<T> take_locked() {
    auto v = std::move(s_->value);
    s_->value.reset();
    return v;
  }

  std::shared_ptr<detail::OneShotState<T>> s_;
};

template <class T>
std::pair<Reply<T>, Answer<T>> oneshot() {
  auto s = std::make_shared<detail::OneShotState<T>>();
  return {Reply<T>(s), Answer<T>(s)};
}

}  // namespace tarnwick::base
