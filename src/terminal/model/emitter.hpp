#pragma once

// One event type per view, delivered to every subscriber. Delivery is synchronous but never
// re-entrant: an event emitted while subscribers are being called waits until the current one
// has reached all of them, so a handler that calls back into the emitter never sees a
// half-delivered event and events arrive in the order they were emitted.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarnwick::model {

// Dropping it ends the delivery it stands for.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class E>
class Emitter {
 public:
  using Handler = std::function<void(const E&)>;

  Emitter() : state_(std::make_shared<State>()) {}
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  Subscription subscribe(Handler fn) {
    auto id = ++state_->next;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(fn))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
      }
    });
  }

  void send(E event) {
    auto s = state_;
    s->queue.push_back(std::move(event));
    if (s->delivering) return;
    s->delivering = true;
    while (!s->queue.empty()) {
      E e = std::move(s->queue.front());
      s->queue.pop_front();
      // A copy: handlers may subscribe or unsubscribe while being called.
      auto handlers = s->handlers;
      for (const auto& h : handlers) {
        bool still = std::any_of(s->handlers.begin(), s->handlers.end(),
                                 [&](const Entry& x) { return x.id == h.id; });
        if (still) (*h.fn)(e);
      }
    }
    s->delivering = false;
  }

  std::size_t subscribers() const { return state_->handlers.size(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> fn;
  };
  struct State {
    std::vector<Entry> handlers;
    std::deque<E> queue;
    std::uint64_t next = 0;
    bool delivering = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace tarnwick::model

// Views above the model name them as content's, where they were first used.
namespace tarnwick::content {
using model::Emitter;
using model::Subscription;
}  // namespace tarnwick::content
