#pragma once

// The logging facade. Lines are lower-case English, "area: detail". Never pass a password,
// passphrase, key, vault content, clipboard text or terminal contents.

#include <fmt/format.h>

#include <string_view>

namespace tarnwick::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

// Where a line comes from: the program's own code writes under "tarnwick"; lines passed on from
// libraries (Qt's message handler, libssh's log callback) carry their own target, so the
// logger can hold foreign chatter to a stricter level.
inline constexpr std::string_view OWN_TARGET = "tarnwick";

struct Record {
  Level level;
  std::string_view target;
  std::string_view message;
};

// The destination of every line. Until one is installed, lines go to standard error.
class Logger {
 public:
  virtual ~Logger() = default;
  virtual bool enabled(Level level, std::string_view target) const = 0;
  virtual void log(const Record& record) = 0;
  virtual void flush() = 0;
};

// Installs the process's logger; only the first call is accepted. The logger must live to the
// end of the process.
bool install(Logger* logger);
Logger* installed();

void write(Level level, std::string_view line);
void write_target(Level level, std::string_view target, std::string_view line);
void flush();
// The process-wide maximum level, checked before any formatting.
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
