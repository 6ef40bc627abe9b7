#pragma once

// A multi-producer queue with a close flag.
//
// Unbounded by default. Given a cost function and a cap, it applies back-pressure: `push`
// waits on the producer's thread while the queued cost is at the cap, so a child that floods
// its terminal slows down instead of growing memory. One item is always admitted when the queue
// is below the cap, so an item larger than the cap still passes.
//
// The receiving side is drained by batches: with a waker attached, producers wake it once per
// batch (when the first item arrives after a drain), never once per item.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/waker.hpp"

namespace tarnwick::base {

template <class T>
class Channel {
 public:
  using Cost = std::function<std::size_t(const T&)>;

  Channel() = default;
  Channel(std::size_t cap, Cost cost) : cap_(cap), cost_(std::move(cost)) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Attaches the waker of the receiving side. Items already queued wake it at once.
  void set_waker(std::shared_ptr<Waker> waker) {
    std::unique_lock lock(mu_);
    waker_ = std::move(waker);
    if (!items_.empty() && waker_) {
      wake_pending_ = true;
      auto w = waker_;
      lock.unlock();
      w->wake();
    }
  }

  // Called (on the receiving side's thread, inside `drain`) when a full queue falls below its
  // cap; lets a producer that uses `try_push` resume reading its source.
  void set_space_callback(std::function<void()> fn) {
    std::lock_guard lock(mu_);
    on_space_ = std::move(fn);
  }

  // Runs `fn` once, on the closing thread, when the channel closes; at once when it is closed
  // already. A producer waiting on something else learns this way that nobody listens.
  void set_close_callback(std::function<void()> fn) {
    std::unique_lock lock(mu_);
    if (!closed_) {
      on_close_ = std::move(fn);
      return;
    }
    lock.unlock();
    if (fn) fn();
  }

  // Waits while the queue is full. False when the channel is closed (the item is dropped).
  bool push(T item) { return push_impl(std::move(item), true); }

  // Never waits. False when closed or full (the item is then not taken: callers keep it).
  bool try_push(T& item) {
    std::unique_lock lock(mu_);
    if (closed_ || full_locked()) {
      if (!closed_) was_full_ = true;
      return false;
    }
    return enqueue_locked(std::move(item), lock);
  }

  // Takes every queued item (possibly none) and re-arms the waker.
  std::vector<T> drain() {
    std::unique_lock lock(mu_);
    std::vector<T> out;
    out.reserve(items_.size());
    for (auto& it : items_) out.push_back(std::move(it));
    items_.clear();
    queued_ = 0;
    wake_pending_ = false;
    return finish_take(std::move(out), lock);
  }

  std::optional<T> try_pop() {
    std::unique_lock lock(mu_);
    if (items_.empty()) return std::nullopt;
    return pop_locked(lock);
  }

  // Waits for an item; nullopt once the channel is closed and empty.
  std::optional<T> pop() {
    std::unique_lock lock(mu_);
    readable_.wait(lock, [&] { return !items_.empty() || closed_; });
    if (items_.empty()) return std::nullopt;
    return pop_locked(lock);
  }

  template <class Rep, class Period>
  std::optional<T> pop_for(std::chrono::duration<Rep, Period> timeout) {
    std::unique_lock lock(mu_);
    readable_.wait_for(lock, timeout, [&] { return !items_.empty() || closed_; });
    if (items_.empty()) return std::nullopt;
    return pop_locked(lock);
  }

  // Wakes every waiting producer and consumer. Queued items can still be drained.
  void close() {
    std::unique_lock lock(mu_);
    if (closed_) return;
    closed_ = true;
    auto w = wake_pending_ ? nullptr : waker_;
    if (w) wake_pending_ = true;
    auto closing = std::move(on_close_);
    lock.unlock();
    writable_.notify_all();
    readable_.notify_all();
    if (w) w->wake();
    if (closing) closing();
  }

  bool closed() const {
    std::lock_guard lock(mu_);
    return closed_;
  }
  std::size_t size() const {
    std::lock_guard lock(mu_);
    return items_.size();
  }
  std::size_t queued_cost() const {
    std::lock_guard lock(mu_);
    return queued_;
  }

 private:
  bool full_locked() const { return cap_ != 0 && queued_ >= cap_; }

  bool push_impl(T item, bool wait) {
    std::unique_lock lock(mu_);
    if (wait) writable_.wait(lock, [&] { return closed_ || !full_locked(); });
    if (closed_) return false;
    return enqueue_locked(std::move(item), lock);
  }

  bool enqueue_locked(T item, std::unique_lock<std::mutex>& lock) {
    if (cost_) queued_ += cost_(item);
    items_.push_back(std::move(item));
    std::shared_ptr<Waker> w;
    if (!wake_pending_ && waker_) {
      wake_pending_ = true;
      w = waker_;
    }
    lock.unlock();
    readable_.notify_one();
    if (w) w->wake();
    return true;
  }

  std::optional<T> pop_locked(std::unique_lock<std::mutex>& lock) {
    T item = std::move(items_.front());
    items_.pop_front();
    if (cost_) queued_ -= cost_(item);
    std::vector<T> one;
    one.push_back(std::move(item));
    auto out = finish_take(std::move(one), lock);
    return std::move(out.front());
  }

  // Called with the lock held after items were taken; releases producers.
  std::vector<T> finish_take(std::vector<T> out, std::unique_lock<std::mutex>& lock) {
    bool notify_space = was_full_ && !full_locked();
    if (notify_space) was_full_ = false;
    auto cb = notify_space ? on_space_ : nullptr;
    lock.unlock();
    writable_.notify_all();
    if (cb) cb();
    return out;
  }

  mutable std::mutex mu_;
  std::condition_variable readable_;
  std::condition_variable writable_;
  std::deque<T> items_;
  std::size_t cap_ = 0;
  Cost cost_;
  std::size_t queued_ = 0;
  bool closed_ = false;
  bool wake_pending_ = false;
  bool was_full_ = false;
  std::shared_ptr<Waker> waker_;
  std::function<void()> on_space_;
  std::function<void()> on_close_;
};

// The byte-capped channel of output chunks.
template <class Chunk>
std::unique_ptr<Channel<Chunk>> make_byte_channel(std::size_t cap_bytes) {
  return std::make_unique<Channel<Chunk>>(cap_bytes, [](const Chunk& c) { return c.size(); });
}

}  // namespace tarnwick::base
