/*
 * Filters, formats and writes log lines, and looks after the files they go to. A record passes the
 * level rule for its target, becomes a line outside the lock, and is then written under the mutex.
 * The running byte count, which starts from what the caller says was already written, decides when
 * the logger drops to warnings and when it stops.
 */
#include "terminal/diag/logger.hpp"

#include <sys/time.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <sstream>

#include "base/thread.hpp"
#include "config/read_file.hpp"

namespace tarnwick::diag {
namespace {

const char* level_name(log::Level l) {
  switch (l) {
    case log::Level::Error: return "ERROR";
    case log::Level::Warn: return "WARN";
    case log::Level::Info: return "INFO";
    case log::Level::Debug: return "DEBUG";
    case log::Level::Trace: return "TRACE";
    case log::Level::Off: break;
  }
  return "OFF";
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Line buffering hands text on at each newline instead of holding many lines back. A count already
// past the first cap sets the flag here, so the 50 MB notice is not written again.
FileLogger::FileLogger(std::FILE* file, bool debug, bool trace, std::uint64_t already_written)
    : file_(file), written_(already_written), debug_(debug), trace_(trace) {
  if (file_) setvbuf(file_, nullptr, _IOLBF, 1024);
  if (already_written > WARN_ONLY_BYTES) warn_only_ = true;
}

FileLogger::~FileLogger() {
  if (file_) std::fclose(file_);
}

// Targets match by prefix: "qt.qpa" counts as Qt and passes at Info but not at Debug. With tracing
// on, origin no longer matters.
bool FileLogger::passes(log::Level level, std::string_view location) const {
  if (trace_) return true;
  log::Level most_verbose;
  if (starts_with(location, log::OWN_TARGET))
    most_verbose = debug() ? log::Level::Debug : log::Level::Info;
  else if (starts_with(location, QT_TARGET))
    most_verbose = log::Level::Info;
  else
    most_verbose = log::Level::Warn;
  return level >= most_verbose;
}

bool FileLogger::enabled(log::Level level, std::string_view target) const {
  return passes(level, target.empty() ? std::string_view("-") : target);
}

std::string FileLogger::format(const std::string& time, log::Level level, const std::string& thread,
                               std::string_view location, std::string_view message) {
  std::string line;
  line.reserve(128);
  line += time;
  line += ' ';
  std::string lv = level_name(level);
  // Pads "INFO" and "WARN" to the width of "ERROR", so the columns line up.
  lv.resize(5, ' ');
  line += lv;
  line += " [";
  line += thread.empty() ? "-" : thread;
  line += "] ";
  line += location;
  line += ": ";
  line += message;
  line += '\n';
  return line;
}

void FileLogger::log(const log::Record& r) {
  std::string_view location = r.target.empty() ? std::string_view("-") : r.target;
  if (!passes(r.level, location)) return;
  if (warn_only_.load() && r.level < log::Level::Warn) return;
  const std::string line =
      format(log_time_now(), r.level, base::current_thread_name(), location, r.message);

  std::lock_guard lock(mu_);
  if (!file_ || written_.load() > STOP_BYTES) return;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) return;
  // `fetch_add` returns the old count, so the length is added once more. The line that crosses a
  // cap is still written whole: 104,857,550 bytes plus a 100-byte line make 104,857,650, the
  // notice follows, and later calls return at the check above.
  const std::uint64_t total = written_.fetch_add(line.size()) + line.size();
  if (total > STOP_BYTES) {
    std::fputs("log reached 100 MB; nothing more is written in this run\n", file_);
  } else if (total > WARN_ONLY_BYTES && !warn_only_.exchange(true)) {
    std::fputs("log reached 50 MB; only warnings and errors from here on\n", file_);
  }
}

void FileLogger::flush() {
  std::lock_guard lock(mu_);
  if (file_) std::fflush(file_);
}

log::Level max_level(bool debug, bool trace) {
  return trace ? log::Level::Trace : debug ? log::Level::Debug : log::Level::Info;
}

bool trace_requested(const char* v) {
  // The length test keeps the loop inside the string, so "TRACE" matches and "trace1" does not.
  if (!v || std::strlen(v) != 5) return false;
  const char* want = "trace";
  for (int i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(v[i])) != want[i]) return false;
  return true;
}

void rotate_logs(const fs::path& dir) {
  std::error_code ec;
  // Runs from the highest number down, so each name is vacated before its neighbour moves in;
  // counting up, .1 would replace .2 too early. Errors land in `ec`, and one failed move does not
  // stop the rest.
  for (int i = 3; i >= 1; --i) {
    fs::path from = dir / ("tarnwick-terminal." + std::to_string(i) + ".log");
    if (fs::exists(from, ec))
      fs::rename(from, dir / ("tarnwick-terminal." + std::to_string(i + 1) + ".log"), ec);
  }
  if (fs::exists(dir / LOG_NAME, ec))
    fs::rename(dir / LOG_NAME, dir / "tarnwick-terminal.1.log", ec);
}

std::string os_name(const fs::path& os_release) {
  // A few hundred bytes; read as every outside file is, so a pipe there cannot stall the start.
  auto read = config::read_whole_file(os_release, 64 * 1024);
  if (!read) return "linux";
  std::istringstream in(*read);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // 12 is the length of the key with its equals sign. The first such line wins, and its
    // surrounding double quotes are stripped.
    if (line.size() >= 12 && starts_with(line, "PRETTY_NAME=")) {
      std::string name = line.substr(12);
      while (!name.empty() && name.front() == '"') name.erase(name.begin());
      while (!name.empty() && name.back() == '"') name.pop_back();
      return name;
    }
  }
  return "linux";
}

std::string log_time_now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  localtime_r(&tv.tv_sec, &tm);
  char buf[40];
  std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  // Appends after the `n` characters already there; the microseconds are cut, not rounded, so
  // 118,999 gives ".118".
  std::snprintf(buf + n, sizeof buf - n, ".%03d", static_cast<int>(tv.tv_usec / 1000));
  return buf;
}

}  // namespace tarnwick::diag
