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

}  // namespace

std::shared_ptr<spdlog::logger> backend() {
  // Never destroyed: worker threads may still write a line while the process exits.
  static auto* logger = new std::shared_ptr<spdlog::logger>([] {
    auto l = std::make_shared<spdlog::logger>("tarnwick",
                                              std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    l->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    l->set_level(spdlog::level::trace);  // the facade filters
    return l;
  }());
  return *logger;
}

bool install(Logger* logger) {
  Logger* none = nullptr;
  return logger && g_logger.compare_exchange_strong(none, logger);
}

Logger* installed() { return g_logger.load(std::memory_order_acquire); }

void write(Level level, std::string_view line) { write_target(level, OWN_TARGET, line); }

void write_target(Level level, std::string_view target, std::string_view line) {
  if (!enabled(level)) return;
  if (Logger* l = installed()) {
    if (l->enabled(level, target)) l->log(Record{level, target, line});
    return;
  }
  backend()->log(to_spd(level), line);
}

void flush() {
  if (Logger* l = installed()) l->flush();
  else backend()->flush();
}

bool enabled(Level level) { return level != Level::Off && level >= g_level.load(std::memory_order_relaxed); }
void set_level(Level level) { g_level.store(level, std::memory_order_relaxed); }
Level level() { return g_level.load(std::memory_order_relaxed); }

bool parse_level(std::string_view text, Level& out) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s == "trace") out = Level::Trace;
  else if (s == "debug") out = Level::Debug;
  else if (s == "info") out = Level::Info;
  else if (s == "warn" || s == "warning") out = Level::Warn;
  else if (s == "error") out = Level::Error;
  else if (s == "off") out = Level::Off;
  else return false;
  return true;
}

}  // namespace tarnwick::log
