#pragma once

// The producing end of an event channel capped by cost, for tasks on a strand: bulk events are
// offered and refused when the channel is full (the task then stops reading its source), while
// the few control events wait in order behind them instead of being lost.

#include <deque>
#include <functional>
#include <memory>

#include "ssh/detail/runtime.hpp"
#include "ssh/pipe.hpp"

namespace tarnwick::ssh::detail {

enum class Sent { Yes, Full, Gone };

template <class T>
class CappedSender {
 public:
  CappedSender() = default;
  CappedSender(std::shared_ptr<base::Channel<T>> ch, Strand strand)
      : s_(std::make_shared<State>(std::move(ch), std::move(strand))) {
    s_->ch->set_space_callback([weak = std::weak_ptr<State>(s_)] {
      if (auto s = weak.lock()) asio::post(s->strand, [s] { s->flush(); });
    });
  }

  // Runs on the strand whenever the reader made room and nothing is held back any more.
  void on_space(std::function<void()> fn) { s_->space = std::move(fn); }

  // A bulk event; on Full it stays with the caller.
  Sent try_send(T& v) {
    if (s_->ch->closed()) return Sent::Gone;
    if (!s_->held.empty()) return Sent::Full;
    if (s_->ch->try_push(v)) return Sent::Yes;
    return s_->ch->closed() ? Sent::Gone : Sent::Full;
  }
  // A control event: delivered in order, after any bulk event before it.
  void send(T v) {
    if (s_->ch->closed()) return;
    if (s_->held.empty() && s_->ch->try_push(v)) return;
    s_->held.push_back(std::move(v));
  }
  // The last event; the channel ends for the reader once it is delivered.
  void finish(T v) {
    send(std::move(v));
    s_->finishing = true;
    s_->flush();
  }
  bool gone() const { return s_->ch->closed(); }

 private:
  struct State {
    State(std::shared_ptr<base::Channel<T>> c, Strand s) : ch(std::move(c)), strand(std::move(s)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { ch->close(); }
    void flush() {
      while (!held.empty() && !ch->closed()) {
        if (!ch->try_push(held.front())) return;
        held.pop_front();
      }
      held.clear();
      if (finishing) {
        ch->close();
        space = nullptr;
      } else if (space) {
        space();
      }
    }
    std::shared_ptr<base::Channel<T>> ch;
    Strand strand;
    std::deque<T> held;
    std::function<void()> space;
    bool finishing = false;
  };
  std::shared_ptr<State> s_;
};

template <class T>
std::pair<CappedSender<T>, Receiver<T>> make_capped(std::size_t cap,
                                                    typename base::Channel<T>::Cost cost,
                                                    Strand strand) {
  auto ch = std::make_shared<base::Channel<T>>(cap, std::move(cost));
  return {CappedSender<T>(ch, std::move(strand)), Receiver<T>(ch)};
}

}  // namespace tarnwick::ssh::detail
