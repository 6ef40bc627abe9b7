#pragma once

// Catalogue lookups. Every user-visible text is named by a generated `Key` and looked up in the
// interface language chosen once at start.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/keys.hpp"
#include "i18n/locale.hpp"

namespace tarnwick::i18n {

// A named argument of `tf`: the name without "$" and the value as text. A value made only of
// ASCII digits is a number (printed without leading zeros, and it chooses plural forms), unless
// `text` says it is words that happen to be digits (what a server printed, say).
struct Arg {
  std::string_view name;
  std::string_view value;
  bool text = false;
};

// Chooses the interface language; call once at start, before any window opens.
void set_locale(Locale locale);
// The chosen language; Simplified Chinese while none was chosen.
Locale locale();

// The plain text of a message. It stays valid until the process ends: keep the view.
std::string_view t(Key key);
std::string_view t_in(Locale locale, Key key);

// A message with its arguments filled in; formatted on every call.
std::string tf(Key key, std::span<const Arg> args);
std::string tf_in(Locale locale, Key key, std::span<const Arg> args);
inline std::string tf(Key key, std::initializer_list<Arg> args) {
  return tf(key, std::span<const Arg>(args.begin(), args.size()));
}
inline std::string tf_in(Locale locale, Key key, std::initializer_list<Arg> args) {
  return tf_in(locale, key, std::span<const Arg>(args.begin(), args.size()));
}

// The locales a lookup tries in order: the locale, its own fallbacks, English, Simplified
// Chinese, each once.
std::vector<Locale> fallback_chain(Locale locale);

// The lookup along the locale's fallback chain; without arguments when `args` is empty. A
// message that no catalogue of the chain holds comes back as its id.
std::string format(Locale locale, Key key, std::optional<std::span<const Arg>> args);

}  // namespace tarnwick::i18n
