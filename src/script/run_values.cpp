/*
 * Turns engine values and exceptions into text and failures for the application, and host results
 * into JSON for the script. The helpers clear whatever exception their own conversion raises and
 * fall back to a default, so reading one value leaves no error pending in the context. `failure`
 * takes the pending exception first, then builds its report through those same helpers.
 */
#include <fmt/format.h>

#include <string_view>

#include "script/run.hpp"

namespace tarnwick::script {
namespace {

// The text of a string value; empty when it cannot be converted.
std::string string_of(JSContext* ctx, JSValueConst value) {
  std::size_t len = 0;
  const char* s = JS_ToCStringLen(ctx, &len, value);
  if (!s) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return {};
  }
  // The explicit length keeps text that follows an embedded NUL.
  std::string out(s, len);
  JS_FreeCString(ctx, s);
  return out;
}

// A property read as text when it is a string; nullopt otherwise (or when reading throws).
std::optional<std::string> text_property(JSContext* ctx, JSValueConst obj, const char* name) {
  JSValue v = JS_GetPropertyStr(ctx, obj, name);
  std::optional<std::string> out;
  if (JS_IsException(v)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
  } else if (JS_IsString(v)) {
    out = string_of(ctx, v);
  }
  JS_FreeValue(ctx, v);
  return out;
}

std::string describe(JSContext* ctx, JSValueConst value) {
  if (JS_IsFunction(ctx, value)) return "[function]";
  if (JS_IsSymbol(value)) return "[symbol]";
  if (JS_IsUndefined(value)) return "undefined";
  return "[value]";
}

bool blank(std::string_view s) {
  return s.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace

std::string show(JSContext* ctx, JSValueConst value) {
  if (JS_IsString(value)) return string_of(ctx, value);
  // An error's own message is not enumerable, so JSON would normally give just `{}`.
  if (JS_IsError(ctx, value)) return text_property(ctx, value, "message").value_or("");
  JSValue json = JS_JSONStringify(ctx, value, JS_UNDEFINED, JS_UNDEFINED);
  if (JS_IsException(json)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return describe(ctx, value);
  }
  // Stringify yields undefined, without throwing, for a function or symbol; a cyclic object throws
  // and has already become "[value]" above.
  std::string out = JS_IsString(json) ? string_of(ctx, json) : describe(ctx, value);
  JS_FreeValue(ctx, json);
  return out;
}

Failure failure(JSContext* ctx) {
  JSValue exc = JS_GetException(ctx);
  Failure out;
  if (JS_IsError(ctx, exc)) {
    std::string message = text_property(ctx, exc, "message").value_or("");
    if (message.find("out of memory") != std::string::npos) {
      out = Failure{Failure::Kind::Memory, {}};
    } else {
      std::string text = text_property(ctx, exc, "name").value_or("Error") + ": " + message;
      if (auto stack = text_property(ctx, exc, "stack"); stack && !blank(*stack)) {
        // The blank check guarantees a match here: for "  at f\n" the last kept index is 5, so
        // erasing starts at 6.
        stack->erase(stack->find_last_not_of(" \t\r\n\v\f") + 1);
        text += "\n" + *stack;
      }
      out = Failure::error(cut(std::move(text)));
    }
  } else if (JS_IsNull(exc) || JS_IsUndefined(exc)) {
    // QuickJS may leave nothing to throw when an allocation failed.
    out = Failure{Failure::Kind::Memory, {}};
  } else {
    // Scripts can throw any value: `throw {a: 1}` reads `Uncaught {"a":1}`.
    out = Failure::error(cut("Uncaught " + show(ctx, exc)));
  }
  JS_FreeValue(ctx, exc);
  return out;
}

std::string answer_text(const CallResult& result) {
  using nlohmann::json;
  // With the `replace` handler, invalid UTF-8 from the host becomes U+FFFD; the default handler
  // would throw out of `dump`.
  if (result.ok())
    return "{\"ok\":true,\"value\":" +
           result.value().dump(-1, ' ', false, json::error_handler_t::replace) + "}";
  return "{\"ok\":false,\"error\":" +
         json(result.error()).dump(-1, ' ', false, json::error_handler_t::replace) + "}";
}

}  // namespace tarnwick::script
