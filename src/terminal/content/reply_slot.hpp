#pragma once

// The shared holder of a question's answering end. Copies of an event share one cell: whoever
// answers first takes the sender out, later attempts find it empty. When the last copy goes
// away unanswered, the sender goes with it and the waiting login sees the question cancelled.

#include <memory>
#include <optional>
#include <utility>

#include "base/oneshot.hpp"

namespace tarnwick::content {

template <class T>
class ReplySlot {
 public:
  ReplySlot() = default;
  explicit ReplySlot(base::Reply<T> reply)
      : cell_(std::make_shared<std::optional<base::Reply<T>>>(std::move(reply))) {}

  // The sender, at most once over all copies.
  std::optional<base::Reply<T>> take() {
    if (!cell_ || !*cell_) return std::nullopt;
    auto r = std::move(*cell_);
    cell_->reset();
    return r;
  }

  // True when this call answered and the waiting side got the answer.
  bool answer(T value) {
    auto r = take();
    return r && r->send(std::move(value));
  }

  bool holds() const { return cell_ && cell_->has_value(); }
  long holders() const { return cell_.use_count(); }

 private:
  std::shared_ptr<std::optional<base::Reply<T>>> cell_;
};

}  // namespace tarnwick::content
