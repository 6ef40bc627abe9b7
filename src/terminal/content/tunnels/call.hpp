#pragma once

// The bridge from the tunnels panel to the SSH runtime: an operation that may block (binding
// resolves its address text) or await the server runs there, and its one result comes back
// through a one-shot reply to a step on the UI thread. A result nobody takes is dropped on the
// UI thread, so a forward's handle never ends on a runtime thread.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/oneshot.hpp"
#include "ssh/runtime.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::tunnels {

// `op` runs on the runtime and answers its reply (or drops it: then `step` never runs); `step`
// runs on the UI thread with the answer.
template <class R>
void call(std::function<void(base::Reply<R>)> op, std::function<void(R)> step) {
  auto [reply, answer] = base::oneshot<R>();
  answer.on_ready([step = std::move(step)](std::optional<R> got) {
    if (!got) return;
    auto value = std::make_shared<std::optional<R>>(std::move(got));
    ui::post_to_ui([step, value] {
      auto v = std::move(*value);
      value->reset();
      step(std::move(*v));
    });
  });
  auto slot = std::make_shared<base::Reply<R>>(std::move(reply));
  ssh::spawn([op = std::move(op), slot] { op(std::move(*slot)); });
}

}  // namespace tarnwick::content::tunnels
