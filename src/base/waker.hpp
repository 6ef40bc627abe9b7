#pragma once

// How a producer on another thread asks the UI thread to drain a channel. The Qt application
// implements it with one queued call per wake-up; tests implement it with a counter or a
// condition variable.

#include <functional>
#include <memory>
#include <utility>

namespace tarnwick::base {

class Waker {
 public:
  virtual ~Waker() = default;
  // May be called from any thread. Must not run the drain synchronously: the caller may hold
  // the channel's lock's neighbourhood and expects to return at once.
  virtual void wake() = 0;
};

class FunctionWaker final : public Waker {
 public:
  explicit FunctionWaker(std::function<void()> fn) : fn_(std::move(fn)) {}
  void wake() override { fn_(); }

 private:
  std::function<void()> fn_;
};

}  // namespace tarnwick::base
