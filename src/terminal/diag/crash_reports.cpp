/*
 * Writes reports for panics of this run and finishes those that earlier runs left behind. A panic
 * reaches report_panic through the hook or the terminate handler, goes to the log, and becomes a
 * file once set_setup has supplied the folder, header and log path. A fatal one is named
 * ".pending.txt"; a later collect adds the log if it lacks one, renames it to ".txt" and extracts
 * its summary. The file names carry the local time, and both the sorting in collect and the choice
 * in prune rest on that.
 */
#include "terminal/diag/crash_reports.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "config/read_file.hpp"
#include "crash/crash.hpp"
#include "terminal/diag/build_info.hpp"

namespace tarnwick::diag::crash {
namespace {

std::mutex g_mu;  // guards the set-once values below while they are being set
std::optional<Setup> g_setup;
// Lets setup() read without taking g_mu. The pointer leads into g_setup, which is set once and not
// replaced, so it stays valid for its readers.
std::atomic<const Setup*> g_setup_ptr{nullptr};
std::vector<Crash> g_found;
std::optional<fs::path> g_fatal;

std::string local_time(std::time_t t, const char* fmt) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, fmt, &tm);
  return buf;
}

std::optional<std::string> read_text(const fs::path& p) {
  // A report with the log of its run is well under a megabyte.
  auto read = config::read_whole_file(p, 16 * config::kMiB);
  if (!read) return std::nullopt;
  return std::move(*read);
}

using base::lossy_utf8;
using base::valid_utf8;

// First `n` characters (code points) of UTF-8 text.
std::string first_chars(const std::string& s, std::size_t n) {
  // Each round takes one lead byte and then the continuation bytes (10xxxxxx) after it, so a
  // character is not cut in half. With n = 1, the bytes C3 A9 31 give C3 A9.
  std::size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return s.substr(0, i);
}

bool ends_with(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Takes the time from a report's name when the file cannot be examined.
// "crash-20240131-142530-4711" splits at the dashes into "20240131" and "142530" and gives
// "2024-01-31 14:25:30". Too few parts, or parts of another length or with other characters, give
// an empty string.
std::string time_from_stem(const std::string& stem) {
  std::vector<std::string> parts;
  std::stringstream ss(stem);
  for (std::string p; std::getline(ss, p, '-');) parts.push_back(p);
  auto digits = [](const std::string& s, std::size_t n) {
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (parts.size() < 3 || !digits(parts[1], 8) || !digits(parts[2], 6)) return {};
  const auto& d = parts[1];
  const auto& t = parts[2];
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + t.substr(0, 2) + ":" +
         t.substr(2, 2) + ":" + t.substr(4, 2);
}

// Reports may quote the log: they are the user's alone (0600 from the first byte).
// The whole file, created or replaced; the system's error text when that fails.
std::optional<std::string> write_whole(const fs::path& p, const std::string& text) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int error = fd >= 0 ? 0 : errno;
  // write may take only part of the text, so the loop goes on from the offset reached. A result of
  // 0 is turned into EIO, as the loop would otherwise not end.
  for (std::size_t off = 0; !error && off < text.size();) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0)
      error = errno;
    else if (n == 0)
      error = EIO;
    else
      off += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  if (!error) return std::nullopt;
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace

std::string stamp() { return local_time(std::time(nullptr), "%Y%m%d-%H%M%S"); }

std::string log_section(const fs::path& log) {
  // The replacement of bad bytes matters beyond display: collect discards a report's whole text
  // when it is not valid UTF-8. An unreadable log gives a section without lines.
  std::string text = lossy_utf8(read_text(log).value_or(""));
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  std::size_t from = lines.size() > LOG_LINES ? lines.size() - LOG_LINES : 0;
  std::string joined;
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (i > from) joined += '\n';
    joined += lines[i];
  }
  return "\n\nLog (" + log.string() + ", last " + std::to_string(LOG_LINES) + " lines):\n" +
         joined + "\n";
}

// Renaming during the walk is harmless: a finished name no longer ends in ".pending.txt", so it is
// skipped if the iterator meets it. A folder that cannot be opened gives an empty list.
std::vector<Crash> collect(const fs::path& dir, const std::optional<fs::path>& previous_log) {
  std::vector<Crash> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return out;
  const std::string pending = ".pending.txt";
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path path = it->path();
    const std::string name = lossy_utf8(path.filename().string());
    if (!ends_with(name, pending)) continue;
    const std::string stem = name.substr(0, name.size() - pending.size());

    Crash c;
    struct stat st {};
    // The modification time is read before the log is appended below, because that write would
    // move it to the present.
    if (::stat(path.c_str(), &st) == 0)
      c.time = local_time(st.st_mtime, "%Y-%m-%d %H:%M:%S");
    else
      c.time = time_from_stem(stem);

    auto content = read_text(path);
    // A report that is unreadable or not valid UTF-8 is left as it is on disk, but is still
    // renamed and listed, with an empty summary.
    if (content && !valid_utf8(*content)) content.reset();
    std::string text = content.value_or("");
    // The "\nLog (" heading that log_section writes marks a report as complete. It keeps the log
    // from being added twice, for example when an earlier pass appended it but could not rename
    // the file.
    if (content && text.find("\nLog (") == std::string::npos && previous_log &&
        fs::exists(*previous_log, ec)) {
      text += log_section(*previous_log);
      write_whole(path, text);
    }
    const fs::path done = dir / (stem + ".txt");
    fs::rename(path, done, ec);
    if (ec) continue;  // stays pending and is tried again next time
    std::stringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      // The first line with either prefix becomes the summary. It must start the line, which is
      // why header() ends with a blank line before write_report adds "Panic: ".
      if (l.rfind("Panic: ", 0) == 0 || l.rfind("Native crash: ", 0) == 0) {
        c.summary = first_chars(l, SUMMARY_CHARS);
        break;
      }
    }
    c.path = done;
    out.push_back(std::move(c));
  }
  // The date and time in the names run from year to second with fixed widths, so descending order
  // of paths puts the newest "crash-" report first.
  std::sort(out.begin(), out.end(), [](const Crash& a, const Crash& b) { return a.path > b.path; });
  return out;
}

void prune(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return;
  std::vector<std::pair<std::string, fs::path>> reports;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p.extension() != ".txt") continue;
    std::string name = p.filename().string();
    auto dash = name.find('-');
    // The key leaves out the part before the first dash, so "panic-20240130-..." sorts before
    // "crash-20240131-..." by time and not by kind. Names without a dash, or not valid UTF-8, get
    // an empty key and are deleted first.
    std::string key = dash == std::string::npos || !valid_utf8(name) ? "" : name.substr(dash + 1);
    reports.emplace_back(std::move(key), p);
  }
  if (reports.size() <= KEEP_REPORTS) return;
  std::stable_sort(reports.begin(), reports.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  // The oldest come first: 23 reports lose entries 0 to 2. The early return above keeps the
  // subtraction from wrapping.
  for (std::size_t i = 0; i < reports.size() - KEEP_REPORTS; ++i) fs::remove(reports[i].second, ec);
}

std::size_t count(const fs::path& data_dir) {
  std::error_code ec;
  std::size_t n = 0;
  fs::directory_iterator it(data_dir / "logs" / "crashes", ec);
  if (ec) return 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Pending reports count too, since the extension of "x.pending.txt" is ".txt".
    if (it->path().extension() == ".txt") ++n;
  }
  return n;
}

std::string header(const std::string& os) {
  return std::string("Tarnwick Terminal ") + VERSION + " (" + COMMIT + ", " + PROFILE +
         " build)\nSystem: " + os +
         "\nStarted: " + local_time(std::time(nullptr), "%Y-%m-%d %H:%M:%S") +
         "\nProcess: " + std::to_string(::getpid()) + "\n\n";
}

void set_setup(Setup s) {
  std::lock_guard lock(g_mu);
  // A second call is ignored; replacing the value would change it under threads that hold the
  // pointer from setup().
  if (g_setup) return;
  g_setup = std::move(s);
  // Stored only after g_setup is complete. The release pairs with the acquire in setup(), so a
  // thread that sees the pointer also sees the fields behind it.
  g_setup_ptr.store(&*g_setup, std::memory_order_release);
}

const Setup* setup() { return g_setup_ptr.load(std::memory_order_acquire); }

const std::vector<Crash>& found() { return g_found; }
void set_found(std::vector<Crash> f) { g_found = std::move(f); }

std::optional<fs::path> fatal() {
  std::lock_guard lock(g_mu);
  return g_fatal;
}

namespace {
void write_report(const base::Panic& p);
}  // namespace

void report_panic(const base::Panic& p) {
  write_report(p);
  // Last, as the platform would without a hook: whoever started the program from a shell sees
  // why it ended, not only "Aborted".
  std::fprintf(stderr, "thread '%s' panicked: %s\n%s", p.thread.c_str(), p.message.c_str(),
               p.stack.c_str());
}

namespace {
void write_report(const base::Panic& p) {
  // The panic is logged and flushed before the report is put together, so that the log excerpt
  // read back from the file can include it. Without a setup this is all that is written.
  if (log::enabled(log::Level::Error))
    log::write_target(log::Level::Error, "tarnwick::panic", p.message + "\n" + p.stack);
  log::flush();
  const Setup* s = setup();
  if (!s) return;
  const std::string location = p.location.empty() ? "unknown" : p.location;

  // The lock covers the look at g_fatal and its setting, so only one panic becomes the run's fatal
  // one. It is released before the file is written.
  std::unique_lock lock(g_mu);
  // After a fatal panic, further ones on any thread add a line to its report and get no file of
  // their own.
  if (g_fatal) {
    fs::path path = *g_fatal;
    lock.unlock();
    // Append only to a report that exists; never create one here.
    if (fs::exists(path)) {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << "\n\nThen: Panic: " << p.message << " (" << location << ", thread " << p.thread
          << ")\n";
    }
    return;
  }
  std::string text = s->header + "Panic: " + p.message + "\nLocation: " + location +
                     "\nThread: " + p.thread + (p.main_thread ? "" : " (the program went on)") +
                     "\n\nStack:\n" + p.stack;
  if (s->log) text += log_section(*s->log);
  // Only a main-thread panic is left pending, for the next start to collect and show. One on
  // another thread is complete at once, as the program goes on.
  const std::string name = std::string(p.main_thread ? "crash-" : "panic-") + stamp() + "-" +
                           std::to_string(::getpid()) + (p.main_thread ? ".pending.txt" : ".txt");
  fs::path path = s->dir / name;
  // Two panics of one kind within a second would share a name: keep the second apart.
  for (int n = 2; !p.main_thread && fs::exists(path); ++n)
    path = s->dir / (name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".txt");
  if (p.main_thread) {
    tarnwick::crash::mark_handled();
    g_fatal = path;
  }
  lock.unlock();
  if (auto failed = write_whole(path, text); failed && log::enabled(log::Level::Error))
    log::write_target(log::Level::Error, "tarnwick::diag::crash",
                      "crash report " + path.string() + ": " + *failed);
}

}  // namespace

void install_panic_hook() {
  base::set_panic_hook(report_panic);
  // An exception that reaches the top of the main thread (or a noexcept boundary) is fatal.
  std::set_terminate([] {
    crash::report_panic(base::current_panic());
    std::abort();
  });
}

}  // namespace tarnwick::diag::crash
