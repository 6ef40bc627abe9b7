#pragma once

// The two ends of an unbounded, order-keeping event or command stream. Dropping the receiver
// closes the stream: later sends fail and the producer can tell that nobody listens any more.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/channel.hpp"

namespace tarnwick::ssh {

template <class T>
class Sender {
 public:
  Sender() = default;
  explicit Sender(std::shared_ptr<base::Channel<T>> ch)
      : ch_(ch), closer_(std::make_shared<Closer>(std::move(ch))) {}
  // False when the receiver is gone; the value is dropped.
  bool send(T value) const { return ch_ && ch_->push(std::move(value)); }
  bool receiver_gone() const { return !ch_ || ch_->closed(); }
  // Runs `fn` (on the dropping thread) once the receiver is gone; replaces an earlier one.
  void when_receiver_gone(std::function<void()> fn) const {
    if (ch_) ch_->set_close_callback(std::move(fn));
  }
  explicit operator bool() const { return ch_ != nullptr; }

 private:
  // When the last copy of a sender goes, the receiver sees the end of the stream.
  struct Closer {
    explicit Closer(std::shared_ptr<base::Channel<T>> c) : ch(std::move(c)) {}
    ~Closer() { ch->close(); }
    std::shared_ptr<base::Channel<T>> ch;
  };
  std::shared_ptr<base::Channel<T>> ch_;
  std::shared_ptr<Closer> closer_;
};

template <class T>
class Receiver {
 public:
  Receiver() = default;
  explicit Receiver(std::shared_ptr<base::Channel<T>> ch) : ch_(std::move(ch)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& o) noexcept {
    if (this != &o) {
      drop();
      ch_ = std::move(o.ch_);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { drop(); }

  std::optional<T> pop() { return ch_->pop(); }
  template <class Rep, class Period>
  std::optional<T> pop_for(std::chrono::duration<Rep, Period> d) {
    return ch_->pop_for(d);
  }
  std::optional<T> try_pop() { return ch_->try_pop(); }
  std::vector<T> drain() { return ch_->drain(); }
  void set_waker(std::shared_ptr<base::Waker> w) { ch_->set_waker(std::move(w)); }
  // The producer is done (items may still be queued: look before draining, then drain).
  bool closed() const { return ch_->closed(); }
  // Ends the stream for the producer from any thread, as a drop would, while this end stays
  // with its owner (what is queued stays until it drops the end).
  std::function<void()> closer() const {
    return [weak = std::weak_ptr<base::Channel<T>>(ch_)] {
      if (auto ch = weak.lock()) ch->close();
    };
  }
  // Ends the stream for the producer; queued items (and the reply slots they hold) go too.
  void drop() {
    if (!ch_) return;
    ch_->close();
    (void)ch_->drain();
    ch_.reset();
  }

 private:
  std::shared_ptr<base::Channel<T>> ch_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_pipe() {
  auto ch = std::make_shared<base::Channel<T>>();
  return {Sender<T>(ch), Receiver<T>(ch)};
}

}  // namespace tarnwick::ssh
