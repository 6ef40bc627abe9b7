#pragma once

// How an answer goes back to a waiting login. Copies of one question share one slot: whoever
// answers first takes the sender; later answers find the slot empty. When the last copy goes
// unanswered, the sender goes with it and the login sees the question cancelled.
// Single-threaded (the UI thread); only the one-shot channel inside crosses threads.

#include <memory>
#include <optional>
#include <utility>

#include "base/oneshot.hpp"

namespace tarnwick::session {

template <class T>
class ReplySlot {
 public:
  ReplySlot() = default;
  explicit ReplySlot(base::Reply<T> reply)
      : cell_(std::make_shared<std::optional<base::Reply<T>>>(std::move(reply))) {}

  // The sender, once; empty for every later call and every other copy.
  std::optional<base::Reply<T>> take() const {
    std::optional<base::Reply<T>> out;
    if (cell_) out.swap(*cell_);
    return out;
  }
  // True when this answer reached the waiting login.
  bool answer(T value) const {
    auto r = take();
    return r && r->send(std::move(value));
  }
  bool answered() const { return !holds(); }
  // Whether some copy can still answer.
  bool holds() const { return cell_ && cell_->has_value(); }
  // Whether an answer would still reach a login that waits for it.
  bool awaited() const { return holds() && (*cell_)->receiver_alive(); }
  // How many copies share the slot.
  long holders() const { return cell_.use_count(); }

 private:
  std::shared_ptr<std::optional<base::Reply<T>>> cell_;
};

}  // namespace tarnwick::session
