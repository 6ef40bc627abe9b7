// __tarnwick_call and __tarnwick_log: the only ways a script reaches the application.

#include <fmt/format.h>

#include "script/run.hpp"

namespace tarnwick::script {
namespace {

constexpr std::size_t MAX_PARAMS = 1u << 20;

Run& run_of(JSContext* ctx) { return *static_cast<Run*>(JS_GetContextOpaque(ctx)); }

bool two_strings(int argc, JSValueConst* argv) {
  return argc >= 2 && JS_IsString(argv[0]) && JS_IsString(argv[1]);
}

std::string text_of(JSContext* ctx, JSValueConst v) {
  std::size_t len = 0;
  const char* s = JS_ToCStringLen(ctx, &len, v);
  if (!s) return {};
  std::string out(s, len);
  JS_FreeCString(ctx, s);
  return out;
}

void resolve_with(JSContext* ctx, JSValue resolve, const std::string& answer) {
  JSValue arg = JS_NewStringLen(ctx, answer.data(), answer.size());
  JSValue r = JS_Call(ctx, resolve, JS_UNDEFINED, 1, &arg);
  JS_FreeValue(ctx, r);
  JS_FreeValue(ctx, arg);
  JS_FreeValue(ctx, resolve);
}

JSValue js_call(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  if (!two_strings(argc, argv))
    return JS_ThrowTypeError(ctx, "__tarnwick_call(method, params) takes two strings");
  Run& run = run_of(ctx);
  std::string method = text_of(ctx, argv[0]);
  std::string params = text_of(ctx, argv[1]);
  JSValue funcs[2];
  JSValue promise = JS_NewPromiseCapability(ctx, funcs);
  if (JS_IsException(promise)) return promise;
  JS_FreeValue(ctx, funcs[1]);  // a call never rejects: failures are answers
  auto answer_now = [&](std::string error) {
    resolve_with(ctx, funcs[0], answer_text(base::err(std::move(error))));
    return promise;
  };

  if (params.size() > MAX_PARAMS) return answer_now("parameters are too large");
  if (run.budget->calls.fetch_add(1) >= MAX_WAITING_CALLS) {
    run.budget->calls.fetch_sub(1);
    return answer_now(
        fmt::format("more than {} calls are waiting: await some first", MAX_WAITING_CALLS));
  }
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(params);
  } catch (const nlohmann::json::exception& e) {
    run.budget->calls.fetch_sub(1);
    return answer_now(std::string("bad parameters: ") + e.what());
  }

  auto [reply, answer] = base::oneshot<CallResult>();
  const std::uint64_t id = ++run.last_call;
  answer.on_ready([shared = run.shared, id](std::optional<CallResult> r) {
    shared->wakes.push(detail::Wake{id, std::move(r)});
  });
  run.pending.emplace(id, Run::Pending{funcs[0], std::move(answer)});
  if (!run.events->push(Call{std::move(method), std::move(value), std::move(reply)})) {
    run.pending.erase(id);
    run.budget->calls.fetch_sub(1);
    return answer_now("Tarnwick Terminal is closing");
  }
  return promise;
}

JSValue js_log(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  if (!two_strings(argc, argv))
    return JS_ThrowTypeError(ctx, "__tarnwick_log(level, text) takes two strings");
  const std::string level = text_of(ctx, argv[0]);
  run_of(ctx).log(level == "error"  ? Level::Error
                  : level == "warn" ? Level::Warn
                                    : Level::Info,
                  cut(text_of(ctx, argv[1])));
  return JS_UNDEFINED;
}

}  // namespace

void Run::log(Level level, std::string text) {
  script::log(
      budget, [this](LogText t, Level l) { return send_log(std::move(t), l); }, level,
      std::move(text));
}

bool install_host_calls(Run& run) {
  JSValue global = JS_GetGlobalObject(run.ctx);
  bool ok = JS_SetPropertyStr(run.ctx, global, "__tarnwick_call",
                              JS_NewCFunction(run.ctx, js_call, "__tarnwick_call", 2)) >= 0 &&
            JS_SetPropertyStr(run.ctx, global, "__tarnwick_log",
                              JS_NewCFunction(run.ctx, js_log, "__tarnwick_log", 2)) >= 0;
  JS_FreeValue(run.ctx, global);
  return ok;
}

void deliver(Run& run, std::uint64_t call, std::optional<CallResult> answer) {
  auto it = run.pending.find(call);
  if (it == run.pending.end()) return;
  JSValue resolve = it->second.resolve;
  run.pending.erase(it);
  run.budget->calls.fetch_sub(1);
  resolve_with(run.ctx, resolve,
               answer_text(answer ? std::move(*answer)
                                  : CallResult(base::err(
                                        std::string("no answer (Tarnwick Terminal is closing)")))));
}

}  // namespace tarnwick::script
