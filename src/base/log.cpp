/*
 * Filters log lines by level, escapes control characters in them and hands them to the installed
 * logger, or to a standard error logger when there is none. Each line passes through one function,
 * which checks the process-wide level before doing any other work. The level and the logger
 * pointer are atomics, so threads can log without a lock here.
 */
#include "base/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

#include "base/log_backend.hpp"

namespace tarnwick::log {
namespace {

std::atomic<Level> g_level{Level::Info};
std::atomic<Logger*> g_logger{nullptr};

spdlog::level::level_enum to_spd(Level l) {
  switch (l) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    case Level::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

// One line stays one line, and no line can move a reader's cursor or talk to their terminal:
// peers and files put text in log lines, and a forged line or an escape sequence must not pass.
bool c0_at(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  return b < 0x20 || b == 0x7F;
}

// U+0080 to U+009F in UTF-8.
bool c1_at(std::string_view s, std::size_t i) {
  // The size check keeps a lone 0xC2 at the end of the line from reading past it.
  return static_cast<unsigned char>(s[i]) == 0xC2 && i + 1 < s.size() &&
         static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(s[i + 1]) <= 0x9F;
}

// Lets a line with nothing to escape go through without a copy.
bool needs_escape(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (c0_at(line, i) || c1_at(line, i)) return true;
  return false;
}

std::string escaped(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 16);
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto b = static_cast<unsigned char>(line[i]);
    if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\t') {
      out += "\\t";
    } else if (c0_at(line, i)) {
      // An escape character, 0x1B, becomes the four visible characters \x1b.
      out += fmt::format("\\x{:02x}", b);
    } else if (c1_at(line, i)) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(line[++i]));
    } else {
      out += line[i];
    }
  }
  return out;
}

}  // namespace

// The static is initialised once, even when several threads make the first call together.
std::shared_ptr<spdlog::logger> backend() {
  // Never destroyed: worker threads may still write a line while the process exits.
  static auto* logger = new std::shared_ptr<spdlog::logger>([] {
    auto l = std::make_shared<spdlog::logger>(
        "tarnwick", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    l->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    l->set_level(spdlog::level::trace);  // the facade filters
    return l;
  }());
  return *logger;
}

bool install(Logger* logger) {
  Logger* none = nullptr;
  // Swaps the pointer only while it is still null, so of two racing callers one wins and the other
  // gets false. A null logger is refused.
  return logger && g_logger.compare_exchange_strong(none, logger);
}

Logger* installed() { return g_logger.load(std::memory_order_acquire); }

void write(Level level, std::string_view line) { write_target(level, OWN_TARGET, line); }

void write_target(Level level, std::string_view target, std::string_view raw) {
  if (!enabled(level)) return;
  // Declared outside the branch because the line may view it until the end of the function.
  std::string clean;
  std::string_view line = raw;
  if (needs_escape(raw)) {
    clean = escaped(raw);
    line = clean;
  }
  if (Logger* l = installed()) {
    // The logger's own check comes after the process-wide one, so it can drop more lines but
    // cannot bring back those already filtered.
    if (l->enabled(level, target)) l->log(Record{level, target, line});
    return;
  }
  backend()->log(to_spd(level), line);
}

void flush() {
  if (Logger* l = installed())
    l->flush();
  else
    backend()->flush();
}

bool enabled(Level level) {
  // Relies on the levels being declared from least to most severe. With the level set to Off
  // nothing passes, as Off compares above Error.
  return level != Level::Off && level >= g_level.load(std::memory_order_relaxed);
}
void set_level(Level level) { g_level.store(level, std::memory_order_relaxed); }
Level level() { return g_level.load(std::memory_order_relaxed); }

bool parse_level(std::string_view text, Level& out) {
  std::string s(text);
  // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which is
  // undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s == "trace")
    out = Level::Trace;
  else if (s == "debug")
    out = Level::Debug;
  else if (s == "info")
    out = Level::Info;
  else if (s == "warn" || s == "warning")
    out = Level::Warn;
  else if (s == "error")
    out = Level::Error;
  else if (s == "off")
    out = Level::Off;
  else
    return false;
  // An unknown word returns before this and leaves the caller's value as it was.
  return true;
}

}  // namespace tarnwick::log
