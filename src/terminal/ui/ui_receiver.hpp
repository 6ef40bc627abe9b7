#pragma once

// Drains a base::Channel on the UI thread. Producers on other threads wake it; each wake-up
// posts one queued call that takes every queued item, so a burst of output chunks is handled in
// one go and repainted once.

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/channel.hpp"
#include "base/waker.hpp"

namespace tarnwick::ui {

// Posts `fn` to the UI thread's event loop. Safe from any thread for as long as the
// application object lives.
inline void post_to_ui(std::function<void()> fn) {
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

template <class T>
class UiReceiver {
 public:
  using Handler = std::function<void(std::vector<T>)>;

  UiReceiver(std::shared_ptr<base::Channel<T>> channel, Handler handler)
      : state_(std::make_shared<State>(State{std::move(channel), std::move(handler)})) {
    state_->channel->set_waker(std::make_shared<Waker>(state_));
  }
  UiReceiver(const UiReceiver&) = delete;
  UiReceiver& operator=(const UiReceiver&) = delete;
  ~UiReceiver() {
    // Producers may still push; a wake-up that arrives after this finds no state and does
    // nothing.
    state_->channel->set_waker(nullptr);
  }

  base::Channel<T>& channel() { return *state_->channel; }

 private:
  struct State {
    std::shared_ptr<base::Channel<T>> channel;
    Handler handler;
  };

  class Waker final : public base::Waker {
   public:
    explicit Waker(std::weak_ptr<State> s) : state_(std::move(s)) {}
    void wake() override {
      post_to_ui([weak = state_] {
        auto s = weak.lock();
        if (!s) return;
        auto items = s->channel->drain();
        if (!items.empty()) s->handler(std::move(items));
      });
    }

   private:
    std::weak_ptr<State> state_;
  };

  std::shared_ptr<State> state_;
};

}  // namespace tarnwick::ui
