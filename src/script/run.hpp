#pragma once

// The state of one run on its thread "script". Private to the engine: it includes QuickJS.

#include <quickjs.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "base/oneshot.hpp"
#include "script/budget.hpp"
#include "script/engine.hpp"
#include "script/heap.hpp"

namespace tarnwick::script {
namespace detail {

enum class Signal { Stop, Done };

// What wakes the run's thread while its script waits: a host answer, or the watchdog.
struct Wake {
  std::uint64_t call = 0;  // 0: the watchdog's interrupt
  std::optional<CallResult> answer;
};

enum StopCause : std::uint8_t { NONE = 0, TIME = 1, STOPPED = 2 };

struct Shared {
  base::Channel<Signal> signals;
  base::Channel<Wake> wakes;
  std::atomic<std::uint8_t> stop_cause{NONE};
};

}  // namespace detail

struct Run {
  detail::Heap heap;  // outlives the runtime, which allocates through it
  JSRuntime* rt = nullptr;
  JSContext* ctx = nullptr;
  std::shared_ptr<Budget> budget = std::make_shared<Budget>();
  std::shared_ptr<base::Channel<Event>> events;
  std::shared_ptr<detail::Shared> shared;

  struct Pending {
    JSValue resolve;
    base::Answer<CallResult> answer;
  };
  std::map<std::uint64_t, Pending> pending;
  std::uint64_t last_call = 0;

  // Promises rejected without a handler, reported once the jobs have run and still none came.
  struct Rejection {
    JSValue promise;
    JSValue reason;
  };
  std::vector<Rejection> unhandled;

  bool send_log(LogText text, Level level) { return events->push(Log{std::move(text), level}); }
  void log(Level level, std::string text);
};

// The text of a value for the application (see script::show in run_values.cpp).
std::string show(JSContext* ctx, JSValueConst value);
// The failure of the exception pending in `ctx`, which it takes.
Failure failure(JSContext* ctx);
// Answers of host calls as the script receives them.
std::string answer_text(const CallResult& result);

// Defines __tarnwick_call and __tarnwick_log on the global object.
bool install_host_calls(Run& run);
// Hands a host answer (or a dropped reply) to the waiting call.
void deliver(Run& run, std::uint64_t call, std::optional<CallResult> answer);

}  // namespace tarnwick::script
