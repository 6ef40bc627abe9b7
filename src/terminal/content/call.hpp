#pragma once

// The bridge from a tab to the SSH runtime: work that may block (binding resolves its address
// text) or await the server runs there, and its one result comes back through a one-shot
// reply to a step on the UI thread. A result nobody takes is dropped on the UI thread, so a
// handle in it (a forward, a file) never ends on a runtime thread. Nothing orders, times out
// or retries the calls; a caller that must look busy sets its own flag first.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/oneshot.hpp"
#include "ssh/runtime.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content {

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

// The same for one tab: `done` runs with the tab while it lives; a result that finds the tab
// closed is dropped without effect.
template <class T, class R>
void call(std::weak_ptr<T> tab, std::function<void(base::Reply<R>)> op,
          std::function<void(T&, R)> done) {
  call<R>(std::move(op), [tab = std::move(tab), done = std::move(done)](R result) {
    if (auto t = tab.lock()) done(*t, std::move(result));
  });
}

// Answers `reply` with whatever `answer` brings, on the thread that brings it: the usual end
// of an `op` whose work is one asynchronous request.
template <class R>
void pass_on(base::Answer<R> answer, base::Reply<R> reply) {
  auto shared = std::make_shared<base::Reply<R>>(std::move(reply));
  answer.on_ready([shared](std::optional<R> got) {
    if (got) shared->send(std::move(*got));
  });
}

// Runs `next` with the result of `answer` when it comes (on the thread that brings it): the
// links of an `op` made of several requests in a row. A dropped answer ends the chain.
template <class R, class F>
void then(base::Answer<R> answer, F next) {
  auto shared = std::make_shared<F>(std::move(next));
  answer.on_ready([shared](std::optional<R> got) {
    if (got) (*shared)(std::move(*got));
  });
}

}  // namespace tarnwick::content
