#pragma once

// The logging facade. Lines are lower-case English, "area: detail". Never pass a password,
// passphrase, key, vault content, clipboard text or terminal contents.

#include <fmt/format.h>

#include <string_view>

namespace tarnwick::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

void write(Level level, std::string_view line);
bool enabled(Level level);
void set_level(Level level);
Level level();

// "trace", "debug", "info", "warn"/"warning", "error", "off" in any case.
bool parse_level(std::string_view text, Level& out);

template <class... A>
void trace(fmt::format_string<A...> f, A&&... a) {
  if (enabled(Level::Trace)) write(Level::Trace, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void debug(fmt::format_string<A...> f, A&&... a) {
  if (enabled(Level::Debug)) write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  if (enabled(Level::Info)) write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) {
  if (enabled(Level::Warn)) write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  if (enabled(Level::Error)) write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace tarnwick::log
