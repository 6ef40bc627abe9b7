// __tarnwick_call and __tarnwick_log: the only ways a script reaches the application.

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "base/json_depth.hpp"
#include "base/utf8.hpp"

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

// Deeper answers go through JSON text, whose parser has its own stack check.
constexpr int MAX_DEPTH = 256;

JSValue string_value(JSContext* ctx, const std::string& s) {
  // Text the script gets is valid UTF-8, as the JSON text it once came in was.
  if (base::valid_utf8(s)) return JS_NewStringLen(ctx, s.data(), s.size());
  const std::string valid = base::lossy_utf8(s);
  return JS_NewStringLen(ctx, valid.data(), valid.size());
}

// The host's value as the script's own, made directly: an answer of megabytes (a command's
// output) is neither written as JSON text nor parsed back. The same value JSON.parse would
// give of its text; nullopt when it is too deep or an allocation failed.
std::optional<JSValue> to_js(JSContext* ctx, const nlohmann::json& j, int depth) {
  using T = nlohmann::json::value_t;
  if (depth > MAX_DEPTH) return std::nullopt;
  JSValue v = JS_NULL;
  switch (j.type()) {
    case T::boolean: v = JS_NewBool(ctx, j.get<bool>()); break;
    case T::number_integer: v = JS_NewInt64(ctx, j.get<std::int64_t>()); break;
    case T::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      v = u <= static_cast<std::uint64_t>(INT64_MAX)
              ? JS_NewInt64(ctx, static_cast<std::int64_t>(u))
              : JS_NewFloat64(ctx, static_cast<double>(u));
      break;
    }
    case T::number_float: {
      // JSON has no NaN or infinity: the text said null.
      const double d = j.get<double>();
      v = std::isfinite(d) ? JS_NewFloat64(ctx, d) : JS_NULL;
      break;
    }
    case T::string: v = string_value(ctx, j.get_ref<const std::string&>()); break;
    case T::array: {
      v = JS_NewArray(ctx);
      std::uint32_t i = 0;
      for (const auto& item : j) {
        if (JS_IsException(v)) break;
        auto e = to_js(ctx, item, depth + 1);
        if (!e || JS_DefinePropertyValueUint32(ctx, v, i++, *e, JS_PROP_C_W_E) < 0) {
          JS_FreeValue(ctx, v);
          return std::nullopt;
        }
      }
      break;
    }
    case T::object: {
      v = JS_NewObject(ctx);
      for (const auto& [key, item] : j.items()) {
        if (JS_IsException(v)) break;
        auto e = to_js(ctx, item, depth + 1);
        const std::string name = base::valid_utf8(key) ? key : base::lossy_utf8(key);
        JSAtom atom = e ? JS_NewAtomLen(ctx, name.data(), name.size()) : JS_ATOM_NULL;
        if (atom == JS_ATOM_NULL) {
          if (e) JS_FreeValue(ctx, *e);
          JS_FreeValue(ctx, v);
          return std::nullopt;
        }
        const int set = JS_DefinePropertyValue(ctx, v, atom, *e, JS_PROP_C_W_E);
        JS_FreeAtom(ctx, atom);
        if (set < 0) {
          JS_FreeValue(ctx, v);
          return std::nullopt;
        }
      }
      break;
    }
    default: break;  // null, and kinds JSON text has no form for
  }
  if (JS_IsException(v)) return std::nullopt;
  return v;
}

// {ok: true, value} or {ok: false, error}, as the prelude reads an answer.
JSValue answer_value(JSContext* ctx, const CallResult& result) {
  JSValue o = JS_NewObject(ctx);
  if (!JS_IsException(o)) {
    auto inner =
        result.ok() ? to_js(ctx, result.value(), 1) : to_js(ctx, nlohmann::json(result.error()), 1);
    if (inner && JS_SetPropertyStr(ctx, o, "ok", JS_NewBool(ctx, result.ok())) < 0) {
      JS_FreeValue(ctx, *inner);
      inner.reset();
    }
    // Setting a property takes the value, also when it fails.
    if (inner && JS_SetPropertyStr(ctx, o, result.ok() ? "value" : "error", *inner) >= 0) return o;
    JS_FreeValue(ctx, o);
  }
  JS_FreeValue(ctx, JS_GetException(ctx));
  const std::string text = answer_text(result);
  return JS_ParseJSON(ctx, text.c_str(), text.size(), "answer");
}

void resolve_with(JSContext* ctx, JSValue resolve, const CallResult& answer) {
  JSValue arg = answer_value(ctx, answer);
  if (JS_IsException(arg)) arg = JS_GetException(ctx);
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
    resolve_with(ctx, funcs[0], CallResult(base::err(std::move(error))));
    return promise;
  };

  if (params.size() > MAX_PARAMS) return answer_now("parameters are too large");
  if (run.budget->calls.fetch_add(1) >= MAX_WAITING_CALLS) {
    run.budget->calls.fetch_sub(1);
    return answer_now(
        fmt::format("more than {} calls are waiting: await some first", MAX_WAITING_CALLS));
  }
  // Refused here, on the script thread: the UI thread copies and dumps what it is handed, and
  // a value too deep for its stack would take the whole program down.
  if (base::json_deeper_than(params)) {
    run.budget->calls.fetch_sub(1);
    return answer_now(
        fmt::format("bad parameters: nested deeper than {} levels", base::kMaxJsonDepth));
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
  resolve_with(
      run.ctx, resolve,
      answer ? std::move(*answer)
             : CallResult(base::err(std::string("no answer (Tarnwick Terminal is closing)"))));
}

}  // namespace tarnwick::script
