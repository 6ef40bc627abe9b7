#include "script/engine.hpp"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "base/log.hpp"
#include "base/thread.hpp"
#include "script/run.hpp"

namespace tarnwick::script {
namespace {

using detail::Shared;
using detail::Signal;

// Threads of runs still alive, so that quitting can wait for them.
std::mutex g_live_mu;
std::condition_variable g_live_cv;
int g_live = 0;

std::mutex g_fault_mu;
std::shared_ptr<AllocationFault> g_next_fault;

std::shared_ptr<AllocationFault> take_fault() {
  std::lock_guard lock(g_fault_mu);
  return std::exchange(g_next_fault, nullptr);
}

struct LiveThread {
  LiveThread() {
    std::lock_guard lock(g_live_mu);
    ++g_live;
  }
  ~LiveThread() {
    std::lock_guard lock(g_live_mu);
    if (--g_live == 0) g_live_cv.notify_all();
  }
  LiveThread(const LiveThread&) = delete;
  LiveThread& operator=(const LiveThread&) = delete;
};

void watch(const std::shared_ptr<Shared>& shared, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::uint8_t cause = detail::NONE;
  while (cause == detail::NONE) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      cause = detail::TIME;
    } else if (auto signal = shared->signals.pop_for(left)) {
      if (*signal == Signal::Done) break;
      cause = detail::STOPPED;
    } else if (shared->signals.closed()) {
      break;
    }
  }
  shared->signals.close();
  if (cause != detail::NONE) {
    // A stop asked for first keeps its cause: the time limit may run out while it is on its way.
    std::uint8_t none = detail::NONE;
    shared->stop_cause.compare_exchange_strong(none, cause);
    shared->wakes.push(detail::Wake{});
  }
}

int interrupt_handler(JSRuntime*, void* opaque) {
  return static_cast<Shared*>(opaque)->stop_cause.load(std::memory_order_relaxed) != 0;
}

void track_rejection(JSContext* ctx, JSValueConst promise, JSValueConst reason, JS_BOOL is_handled,
                     void* opaque) {
  auto& run = *static_cast<Run*>(opaque);
  if (!is_handled) {
    run.unhandled.push_back({JS_DupValue(ctx, promise), JS_DupValue(ctx, reason)});
    return;
  }
  for (auto it = run.unhandled.begin(); it != run.unhandled.end(); ++it) {
    if (JS_VALUE_GET_PTR(it->promise) == JS_VALUE_GET_PTR(promise)) {
      JS_FreeValue(ctx, it->promise);
      JS_FreeValue(ctx, it->reason);
      run.unhandled.erase(it);
      return;
    }
  }
}

// Reports the rejections that found no handler while the jobs ran. QuickJS tells of a rejection
// at once, also when the handler comes a moment later (an async function that throws before its
// first await, whose promise the caller then awaits); waiting for the job queue to drain keeps
// those from being reported.
void report_unhandled(Run& run) {
  for (auto& r : run.unhandled) {
    run.log(Level::Warn, cut("unhandled promise rejection: " + show(run.ctx, r.reason)));
    JS_FreeValue(run.ctx, r.promise);
    JS_FreeValue(run.ctx, r.reason);
  }
  run.unhandled.clear();
}

// A promise's settlement as seen through the then-handlers attached to it.
struct Settled {
  bool done = false;
  bool fulfilled = false;
  JSValue value = JS_UNDEFINED;
};

JSValue on_settled(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int magic,
                   JSValue* data) {
  auto* s = static_cast<Settled*>(JS_VALUE_GET_PTR(data[0]));
  if (!s->done) {
    s->done = true;
    s->fulfilled = magic == 1;
    s->value = JS_DupValue(ctx, argc > 0 ? argv[0] : JS_UNDEFINED);
  }
  return JS_UNDEFINED;
}

enum class Waited { Settled, Failed, Interrupted, OutOfMemory };

enum class Jobs { Drained, Failed, Stopped, OutOfMemory };

// Runs the queued jobs until none is left, one fails past catching, one ran into the memory
// limit, or the run is told to stop (its time limit, or a stop asked for) while they run: jobs
// that each queue another never drain, and the interrupt that ends one becomes a rejection
// inside it, not a failure. A job refused memory tells no one: its handler's error rejects a
// promise nobody watches, and jobs that fan out would end as if all had gone well.
Jobs run_jobs(Run& run) {
  for (;;) {
    JSContext* job_ctx = nullptr;
    const bool refused_before = std::exchange(run.heap.refused, false);
    const int ran = JS_ExecutePendingJob(run.rt, &job_ctx);
    const bool refused = run.heap.refused;
    run.heap.refused = refused_before || refused;
    if (ran < 0) return Jobs::Failed;
    if (ran == 0) return Jobs::Drained;
    if (refused) return Jobs::OutOfMemory;
    if (run.shared->stop_cause.load(std::memory_order_relaxed) != 0) return Jobs::Stopped;
  }
}

// Runs jobs and host answers until the promise settles, an uncatchable error stops a job, or
// the watchdog interrupts. The promise is not freed here.
Waited await_promise(Run& run, JSValueConst promise, Settled& settled) {
  JSContext* ctx = run.ctx;
  // The handlers reach `settled` through an opaque pointer value (never dereferenced by QuickJS).
  JSValue data = JS_MKPTR(JS_TAG_INT, &settled);
  JSValue handlers[2] = {JS_NewCFunctionData(ctx, on_settled, 1, 1, 1, &data),
                         JS_NewCFunctionData(ctx, on_settled, 1, 0, 1, &data)};
  JSValue then = JS_GetPropertyStr(ctx, promise, "then");
  JSValue r = JS_Call(ctx, then, promise, 2, handlers);
  JS_FreeValue(ctx, then);
  JS_FreeValue(ctx, handlers[0]);
  JS_FreeValue(ctx, handlers[1]);
  if (JS_IsException(r)) return Waited::Failed;
  JS_FreeValue(ctx, r);

  for (;;) {
    const Jobs jobs = run_jobs(run);
    if (jobs == Jobs::Failed) return Waited::Failed;
    report_unhandled(run);
    if (jobs == Jobs::OutOfMemory) return Waited::OutOfMemory;
    // Told to stop while jobs still ran: the script's own promise may have settled long before,
    // but what it left running is what ran into the limit.
    if (jobs == Jobs::Stopped) return Waited::Interrupted;
    if (settled.done) return Waited::Settled;
    if (run.shared->stop_cause.load() != 0) return Waited::Interrupted;
    // Nothing left to run and no answer to wait for, after the limit refused memory: an
    // allocation failed where no one could be told (a promise handler's rejection goes to a
    // promise nobody watches), so the script would only wait for its time limit.
    if (run.pending.empty() && run.heap.refused) return Waited::OutOfMemory;
    auto wake = run.shared->wakes.pop();
    // An answer sent after the run was told to stop is not handed in: it could let the script
    // finish as if nothing had stopped it (a question closed because its extension was turned
    // off answers at once, right after the stop).
    if (!wake || wake->call == 0 || run.shared->stop_cause.load() != 0) return Waited::Interrupted;
    deliver(run, wake->call, std::move(wake->answer));
    // Take every other answer that came meanwhile before running jobs again.
    while (auto more = run.shared->wakes.try_pop()) {
      if (more->call == 0 || run.shared->stop_cause.load() != 0) return Waited::Interrupted;
      deliver(run, more->call, std::move(more->answer));
    }
  }
}

bool is_promise(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return false;
  JSValue global = JS_GetGlobalObject(ctx);
  JSValue ctor = JS_GetPropertyStr(ctx, global, "Promise");
  int yes = JS_IsInstanceOf(ctx, v, ctor);
  JS_FreeValue(ctx, ctor);
  JS_FreeValue(ctx, global);
  if (yes < 0) JS_FreeValue(ctx, JS_GetException(ctx));
  return yes > 0;
}

// The script part of a run, in the context already set up.
Outcome script_part(Run& run, const Options& o) {
  JSContext* ctx = run.ctx;
  if (!install_host_calls(run)) return base::err(failure(ctx));

  JSValue r = JS_Eval(ctx, o.prelude.c_str(), o.prelude.size(), "eval_script",
                      JS_EVAL_TYPE_GLOBAL | JS_EVAL_FLAG_STRICT);
  if (JS_IsException(r)) return base::err(failure(ctx));
  JS_FreeValue(ctx, r);

  JSValue module = JS_Eval(ctx, o.source.c_str(), o.source.size(), o.name.c_str(),
                           JS_EVAL_TYPE_MODULE | JS_EVAL_FLAG_COMPILE_ONLY);
  if (JS_IsException(module)) return base::err(failure(ctx));
  auto* def = static_cast<JSModuleDef*>(JS_VALUE_GET_PTR(module));
  // This QuickJS has no top-level await: evaluation completes at once.
  r = JS_EvalFunction(ctx, module);
  if (JS_IsException(r)) return base::err(failure(ctx));
  JS_FreeValue(ctx, r);

  JSValue ns = JS_GetModuleNamespace(ctx, def);
  if (JS_IsException(ns)) return base::err(failure(ctx));
  JSValue fn = JS_GetPropertyStr(ctx, ns, "default");
  JS_FreeValue(ctx, ns);
  if (JS_IsException(fn)) return base::err(failure(ctx));
  if (!JS_IsFunction(ctx, fn)) {
    JS_FreeValue(ctx, fn);
    return std::optional<std::string>();
  }

  const std::string context =
      o.context.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  JSValue arg = JS_ParseJSON(ctx, context.c_str(), context.size(), "context");
  if (JS_IsException(arg)) {
    JS_FreeValue(ctx, fn);
    return base::err(failure(ctx));
  }
  JSValue value = JS_Call(ctx, fn, JS_UNDEFINED, 1, &arg);
  JS_FreeValue(ctx, arg);
  JS_FreeValue(ctx, fn);
  if (JS_IsException(value)) return base::err(failure(ctx));

  if (is_promise(ctx, value)) {
    Settled settled;
    Waited w = await_promise(run, value, settled);
    JS_FreeValue(ctx, value);
    if (w != Waited::Settled) JS_FreeValue(ctx, settled.value);
    if (w == Waited::Failed) return base::err(failure(ctx));
    if (w == Waited::Interrupted) return base::err(Failure{Failure::Kind::Stopped, {}});
    if (w == Waited::OutOfMemory) return base::err(Failure{Failure::Kind::Memory, {}});
    value = settled.value;
    if (!settled.fulfilled) {
      JS_Throw(ctx, value);
      return base::err(failure(ctx));
    }
  } else {
    // Jobs the synchronous call queued (a rejection it left unhandled, say) still get their turn
    // to report, but the run does not wait for anything else.
    const Jobs jobs = run_jobs(run);
    report_unhandled(run);
    if (jobs == Jobs::Stopped || jobs == Jobs::OutOfMemory) {
      JS_FreeValue(ctx, value);
      return base::err(
          Failure{jobs == Jobs::Stopped ? Failure::Kind::Stopped : Failure::Kind::Memory, {}});
    }
  }
  std::optional<std::string> out;
  if (!JS_IsUndefined(value)) out = cut(show(ctx, value));
  JS_FreeValue(ctx, value);
  return out;
}

Outcome run_body(Run& run, const Options& o) {
  run.rt = JS_NewRuntime2(&detail::HEAP_FUNCTIONS, &run.heap);
  if (!run.rt) return base::err(Failure::error("the script engine could not be set up"));
  JS_SetMemoryLimit(run.rt, o.memory_limit);
  JS_SetMaxStackSize(run.rt, JS_STACK);
  JS_SetInterruptHandler(run.rt, interrupt_handler, run.shared.get());
  JS_SetHostPromiseRejectionTracker(run.rt, track_rejection, &run);
  run.ctx = JS_NewContext(run.rt);
  Outcome out = std::optional<std::string>();
  if (!run.ctx) {
    out = base::err(Failure::error("the script engine could not make a context"));
  } else {
    JS_SetContextOpaque(run.ctx, &run);
    run.heap.arm();
    out = script_part(run, o);
    // Calls still waiting are abandoned with the runtime; their late answers are discarded.
    for (auto& [id, p] : run.pending) JS_FreeValue(run.ctx, p.resolve);
    run.pending.clear();
    for (auto& r : run.unhandled) {
      JS_FreeValue(run.ctx, r.promise);
      JS_FreeValue(run.ctx, r.reason);
    }
    run.unhandled.clear();
    JS_FreeContext(run.ctx);
  }
  JS_FreeRuntime(run.rt);
  // Blocks QuickJS dropped when an allocation failed under it; a script that reaches its limit
  // on every trigger would otherwise make the program grow without bound.
  if (std::size_t left = run.heap.release(); left > 0)
    log::debug("script: {} bytes left by the engine were freed", left);
  return out;
}

void run_thread(const std::shared_ptr<Shared>& shared,
                const std::shared_ptr<base::Channel<Event>>& events, const Options& o,
                std::shared_ptr<AllocationFault> fault) {
  Run run;
  run.heap.fault = std::move(fault);
  run.events = events;
  run.shared = shared;
  Outcome out = run_body(run, o);
  if (!out.ok()) {
    switch (shared->stop_cause.load()) {
      case detail::TIME: out = base::err(Failure{Failure::Kind::Timeout, {}}); break;
      case detail::STOPPED: out = base::err(Failure{Failure::Kind::Stopped, {}}); break;
      default: break;
    }
  }
  shared->signals.push(Signal::Done);
  events->push(Done{std::move(out)});
  events->close();
  shared->wakes.close();
}

}  // namespace

void Stopper::stop() const {
  if (!shared_) return;
  // Marked here, not only by the watchdog once it wakes: whatever the caller does next (answer
  // a call, say) reaches the run after the stop, never before it.
  std::uint8_t none = detail::NONE;
  shared_->stop_cause.compare_exchange_strong(none, detail::STOPPED);
  shared_->signals.push(Signal::Stop);
}

base::Result<Started, std::error_code> start(Options options) {
  auto shared = std::make_shared<Shared>();
  auto events = std::make_shared<base::Channel<Event>>();
  const auto limit = options.time_limit;

  auto watchdog_live = std::make_shared<LiveThread>();
  if (auto ec = base::spawn_detached("script-watchdog",
                                     [shared, limit, watchdog_live]() mutable {
                                       watch(shared, limit);
                                       watchdog_live.reset();
                                     });
      ec) {
    return base::err(ec);
  }
  auto script_live = std::make_shared<LiveThread>();
  if (auto ec = base::spawn_detached(
          "script",
          [shared, events, o = std::move(options), script_live, fault = take_fault()]() mutable {
            run_thread(shared, events, o, std::move(fault));
            // Whatever the run held is gone before the thread counts as ended.
            o = Options{};
            shared.reset();
            events.reset();
            script_live.reset();
          },
          THREAD_STACK);
      ec) {
    shared->signals.push(Signal::Done);
    return base::err(ec);
  }
  return Started{Stopper(shared), Events(events)};
}

void fault_next_run(std::shared_ptr<AllocationFault> fault) {
  std::lock_guard lock(g_fault_mu);
  g_next_fault = std::move(fault);
}

bool wait_for_all(std::chrono::milliseconds timeout) {
  std::unique_lock lock(g_live_mu);
  return g_live_cv.wait_for(lock, timeout, [] { return g_live == 0; });
}

}  // namespace tarnwick::script
