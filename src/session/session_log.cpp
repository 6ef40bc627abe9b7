/*
 * Writes terminal output to log files, with one detached writer thread per log. SessionLog queues
 * messages in a channel, and the writer converts, buffers and writes them until the channel is
 * closed and empty or a write fails. The Shared record joins both sides: it counts the queued
 * bytes, so that a tab can pause its session, and it holds the final result for those who wait. A
 * list of running writers lets finish_logs close all of them at program end and wait within one
 * common deadline.
 */
#include "session/session_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>

#include "base/channel.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "config/location.hpp"
#include "session/plain_text.hpp"
#include "session/utf8.hpp"

namespace tarnwick::session {

using namespace std::chrono_literals;

namespace {

constexpr size_t kBuffer = 8192;
constexpr auto kFlushAfter = 1s;
constexpr auto kDropWait = 10s;
constexpr int kMaxSuffix = 1000;
// Past this much unwritten output a log asks its tab to stop taking more from the session, so
// a flood faster than the disk (or the text converter) waits in the child, not in memory.
constexpr size_t kBacklog = size_t(4) << 20;

struct Write {
  std::string bytes;
};
struct Note {
  std::string text;
};
using Msg = std::variant<Write, Note>;

// The sender adds this amount and the writer subtracts it again, so it must give the same number
// both times for the backlog to return to zero.
size_t cost(const Msg& m) {
  if (auto* w = std::get_if<Write>(&m)) return w->bytes.size();
  return std::get<Note>(m).text.size();
}

// Text that does not fit the 64-byte buffer comes back empty, because strftime then returns 0.
std::string local_time(const char* format, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

}  // namespace

LogFormat log_format(bool raw, bool timestamps) {
  if (raw) return LogFormat::Raw;
  return timestamps ? LogFormat::TextStamped : LogFormat::Text;
}

std::string connection_mark(std::string_view word) {
  return "--- " + std::string(word) + " " + local_time("%Y-%m-%d %H:%M:%S", std::time(nullptr)) +
         " ---";
}

namespace session_log {

struct Shared {
  fs::path path;
  std::mutex send_mu;
  std::shared_ptr<base::Channel<Msg>> ch;  // null once closed
  std::mutex state_mu;
  std::condition_variable ended_cv;
  std::optional<LogEnd> end;
  std::vector<std::function<void(const LogEnd&)>> waiters;
  std::thread::id writer;

  // Before the writer has stored its id, the default value matches no running thread.
  bool on_writer_thread() {
    std::lock_guard lock(state_mu);
    return writer == std::this_thread::get_id();
  }
  // Bytes queued for the writer; the queue itself never makes the UI thread wait.
  std::atomic<size_t> backlog{0};
  std::mutex room_mu;
  std::function<void()> on_room;

  // The backlog grows before the push: the writer may take the message at once, and subtracting
  // first would wrap the unsigned counter. After close the message is dropped uncounted.
  void send(Msg m) {
    std::lock_guard lock(send_mu);
    if (!ch) return;
    backlog += cost(m);
    ch->push(std::move(m));
  }
  // The writer took `n` bytes off the queue (or gave up on all of them).
  void taken(size_t n) {
    // Fires when the backlog crosses the limit downwards: from 4194404 bytes, taking 200 leaves
    // 4194204, below 4194304, and the callback runs; taking 50 would not trigger it. The
    // subtraction happens under room_mu so that when_caught_up cannot register just after the
    // crossing and miss it. The callback runs on the writer thread without the lock, so it may
    // register again.
    std::function<void()> fn;
    {
      std::lock_guard lock(room_mu);
      size_t before = backlog.fetch_sub(n);
      if (before >= kBacklog && before - n < kBacklog) fn = std::move(on_room);
    }
    if (fn) fn();
  }
  // Messages already queued are still written, since the writer holds its own reference to the
  // channel and drains it. A second call does nothing.
  void close() {
    std::shared_ptr<base::Channel<Msg>> c;
    {
      std::lock_guard lock(send_mu);
      c = std::move(ch);
    }
    if (c) c->close();
  }
  // The waiters are taken out under the lock that on_end uses, so a callback is either in this
  // list or sees the result and runs directly. They are called unlocked, so they may use the log's
  // Ended again.
  void finish(LogEnd result) {
    std::vector<std::function<void(const LogEnd&)>> fns;
    {
      std::lock_guard lock(state_mu);
      end = result;
      fns = std::move(waiters);
    }
    ended_cv.notify_all();
    for (auto& fn : fns) fn(result);
  }
};

namespace {

std::mutex writers_mu;
// Hold writers_mu while using the list. It is never destroyed, so a detached writer can still
// unregister while the program shuts down.
std::vector<std::shared_ptr<Shared>>& writers() {
  static auto* list = new std::vector<std::shared_ptr<Shared>>();
  return *list;
}

void unregister(const std::shared_ptr<Shared>& s) {
  std::lock_guard lock(writers_mu);
  std::erase(writers(), s);
}

class Writer {
 public:
  Writer(int fd, LogFormat format)
      : fd_(fd), format_(format), text_(format == LogFormat::TextStamped) {}
  ~Writer() { ::close(fd_); }

  // In text formats a note first completes an unfinished line and then resets the converter, so
  // that it starts on a line of its own. Raw logs just get line breaks around it.
  std::optional<std::error_code> take(const Msg& m) {
    if (auto* w = std::get_if<Write>(&m)) {
      if (format_ == LogFormat::Raw) return add(w->bytes);
      return add(text_.feed(w->bytes));
    }
    const auto& note = std::get<Note>(m).text;
    if (format_ == LogFormat::Raw) return add("\n" + note + "\n");
    std::string out;
    if (text_.has_chars()) out = text_.end_line();
    text_.reset();
    out += text_.stamp_now() + note + "\n";
    return add(out);
  }

  std::optional<std::error_code> finish() {
    if (format_ != LogFormat::Raw && text_.has_chars())
      if (auto e = add(text_.end_line())) return e;
    return flush();
  }

  // Continues after short writes and interrupted calls. On failure buf_ still contains bytes
  // already written, so a retry would repeat them; run stops at the first error instead.
  std::optional<std::error_code> flush() {
    size_t done = 0;
    while (done < buf_.size()) {
      ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::error_code(errno, std::generic_category());
      done += static_cast<size_t>(n);
    }
    buf_.clear();
    return std::nullopt;
  }

 private:
  // With 8000 bytes buffered, adding 500 passes the limit and writes all 8500 together.
  std::optional<std::error_code> add(std::string_view bytes) {
    buf_.append(bytes);
    if (buf_.size() >= kBuffer) return flush();
    return std::nullopt;
  }

  int fd_;
  LogFormat format_;
  PlainText text_;
  std::string buf_;
};

void run(int fd, LogFormat format, std::shared_ptr<base::Channel<Msg>> ch,
         const std::shared_ptr<Shared>& shared) {
  std::optional<std::error_code> error;
  {
    Writer writer(fd, format);
    bool flush_pending = false;
    auto flush_at = std::chrono::steady_clock::now();
    while (!error) {
      std::optional<Msg> m;
      // The first message after a flush starts a one-second timer that later messages do not
      // extend. If one comes at 0 s and another at 0.4 s, the next wait lasts at most 0.6 s, then
      // both are flushed. With no timer running the writer sleeps until something arrives. An
      // overdue timer gives a negative rest, hence the clamp to zero.
      if (flush_pending) {
        auto left = flush_at - std::chrono::steady_clock::now();
        m = ch->pop_for(std::max(left, std::chrono::steady_clock::duration::zero()));
      } else {
        m = ch->pop();
      }
      if (!m && ch->closed() && ch->size() == 0) {
        error = writer.finish();
        break;
      }
      if (m) {
        error = writer.take(*m);
        shared->taken(cost(*m));
      }
      if (error) break;
      auto now = std::chrono::steady_clock::now();
      if (!flush_pending) {
        flush_pending = true;
        flush_at = now + kFlushAfter;
      } else if (now >= flush_at) {
        error = writer.flush();
        flush_pending = false;
      }
    }
  }
  // The scope above has ended, so the file descriptor is closed before anyone is told of the end.
  if (error) log::info("session log: writing stopped: {}", error->message());
  unregister(shared);
  // Nothing more is written: later output is dropped, and whoever waits for room must not
  // wait for ever.
  shared->close();
  // This must follow close: with no more sends possible, the loaded count is final, and removing
  // it releases a tab waiting for room.
  shared->taken(shared->backlog.load());
  shared->finish(LogEnd{error});
}

}  // namespace

// Returns the result if the writer has ended, even before this call, and nothing on timeout. The
// result stays available for later calls.
std::optional<LogEnd> Ended::wait_for(std::chrono::milliseconds limit) const {
  std::unique_lock lock(s_->state_mu);
  s_->ended_cv.wait_for(lock, limit, [&] { return s_->end.has_value(); });
  return s_->end;
}

void Ended::on_end(std::function<void(const LogEnd&)> fn) const {
  std::unique_lock lock(s_->state_mu);
  if (s_->end) {
    auto end = *s_->end;
    lock.unlock();
    fn(end);
    return;
  }
  s_->waiters.push_back(std::move(fn));
}

// Makes one file name component: "a/b:c." becomes "a_b_c", and "..." becomes "session". Bytes that
// do not decode as UTF-8 are written as the replacement character instead of being copied.
std::string file_safe(std::string_view name) {
  std::string out;
  std::string_view s = utf8::trim(name);
  size_t pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    bool incomplete;
    char32_t c = utf8::next(s, pos, incomplete);
    if (incomplete) pos = s.size();
    if (utf8::is_control(c) ||
        (c < 128 && std::string_view("\\/:*?\"<>|").find(char(c)) != std::string_view::npos))
      out += '_';
    else if (c == utf8::kReplacement && s.substr(start, pos - start) != "\xef\xbf\xbd")
      out += "\xef\xbf\xbd";
    else
      out += s.substr(start, pos - start);
  }
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "session" : out;
}

std::string stem(std::string_view name, std::time_t when) {
  return file_safe(name) + "_" + local_time("%Y%m%d-%H%M%S", when);
}

base::Result<std::pair<int, fs::path>, std::error_code> create_file(const fs::path& folder,
                                                                    std::string_view name,
                                                                    std::time_t when) {
  // Logs quote what was typed and shown: only the user reads them.
  if (auto made = config::location::make_private_dirs(folder); !made)
    return base::err(made.error().code);
  std::string base_name = stem(name, when);
  // O_EXCL makes an existing file an error, so an earlier log is not overwritten. Logs started in
  // the same second under one name get ".log", "-2.log", "-3.log" and so on up to 1000; any error
  // other than an existing file stops the search.
  for (int n = 1; n <= kMaxSuffix; ++n) {
    fs::path path =
        folder / (n == 1 ? base_name + ".log" : base_name + "-" + std::to_string(n) + ".log");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return std::pair<int, fs::path>(fd, path);
    if (errno != EEXIST) return base::err(std::error_code(errno, std::generic_category()));
  }
  return base::err(std::make_error_code(std::errc::file_exists));
}

std::vector<std::pair<fs::path, std::optional<std::error_code>>> finish_all(
    std::chrono::milliseconds limit) {
  std::vector<std::shared_ptr<Shared>> logs;
  {
    // The list is copied so that its lock is free during the wait, as each writer needs it to
    // unregister before it reports its end.
    std::lock_guard lock(writers_mu);
    logs = writers();
  }
  for (auto& s : logs) s->close();
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<std::pair<fs::path, std::optional<std::error_code>>> out;
  for (auto& s : logs) {
    std::unique_lock lock(s->state_mu);
    // The deadline is shared: if the first log takes 7 of 10 seconds, the others have 3 left in
    // total. A log still running is returned without an error code, and one that ended well is
    // left out.
    s->ended_cv.wait_until(lock, deadline, [&] { return s->end.has_value(); });
    if (!s->end)
      out.emplace_back(s->path, std::nullopt);
    else if (s->end->error)
      out.emplace_back(s->path, s->end->error);
  }
  return out;
}

fs::path folder(const std::optional<fs::path>& setting, const fs::path& data_dir) {
  if (setting && !setting->empty()) return *setting;
  return data_dir / "session-logs";
}

void finish_logs() {
  for (const auto& [path, error] : finish_all(10s)) {
    if (error)
      log::error("session log {}: not all written: {}", path.string(), error->message());
    else
      log::error("session log {}: still being written when the program ended", path.string());
  }
}

size_t running() {
  std::lock_guard lock(writers_mu);
  return writers().size();
}

}  // namespace session_log

base::Answer<SessionLog::Opened> SessionLog::open(fs::path folder, std::string name,
                                                  LogFormat format) {
  auto [reply, answer] = base::oneshot<Opened>();
  auto shared = std::make_shared<session_log::Shared>();
  shared->ch = std::make_shared<base::Channel<Msg>>();
  {
    std::lock_guard lock(session_log::writers_mu);
    session_log::writers().push_back(shared);
  }
  auto r = std::make_shared<base::Reply<Opened>>(std::move(reply));
  auto body = [shared, r, ch = shared->ch, folder = std::move(folder), name = std::move(name),
               format]() mutable {
    {
      // Stored before the reply is sent, because an unclaimed SessionLog is destroyed on this
      // thread and its destructor has to recognise the writer.
      std::lock_guard lock(shared->state_mu);
      shared->writer = std::this_thread::get_id();
    }
    auto file = session_log::create_file(folder, name, std::time(nullptr));
    if (!file) {
      session_log::unregister(shared);
      shared->close();
      shared->finish(LogEnd{file.error()});
      r->send(base::err(file.error()));
      return;
    }
    auto [fd, path] = *file;
    {
      // The path is set before the SessionLog is handed out, which lets path() read it without a
      // lock.
      std::lock_guard lock(shared->state_mu);
      shared->path = path;
    }
    log::info("session log: writing {}", path.string());
    // When the asker has gone, the log it never took is dropped here and closes at once.
    r->send(SessionLog(shared));
    r.reset();
    session_log::run(fd, format, ch, shared);
  };
  try {
    base::spawn("session-log", body).detach();
  } catch (const std::system_error& e) {
    session_log::unregister(shared);
    r->send(base::err(e.code()));
  }
  return std::move(answer);
}

}  // namespace tarnwick::session

namespace tarnwick::session {

SessionLog::Opened SessionLog::create(fs::path folder, std::string name, LogFormat format) {
  auto answer = open(std::move(folder), std::move(name), format);
  auto result = answer.wait();
  // The writer answers before it ends; no answer means it was never started.
  if (!result) return base::err(std::make_error_code(std::errc::operation_canceled));
  return std::move(*result);
}

// The replaced log is closed but not waited for, unlike in the destructor; its writer finishes the
// queue on its own.
SessionLog& SessionLog::operator=(SessionLog&& o) noexcept {
  if (this != &o) {
    if (s_) close();
    s_ = std::move(o.s_);
  }
  return *this;
}

SessionLog::~SessionLog() {
  if (!s_) return;
  // Whether the log was still open is noted before closing: after an explicit close the caller
  // already had an Ended to wait on, so the destructor does not block.
  bool open;
  {
    std::lock_guard lock(s_->send_mu);
    open = s_->ch != nullptr;
  }
  auto ended = close();
  // The writer itself may drop a log nobody took; it must not wait for its own end.
  if (!open || s_->on_writer_thread()) return;
  if (!ended.wait_for(std::chrono::duration_cast<std::chrono::milliseconds>(kDropWait)))
    log::warn("session log: {} still being written", s_->path.string());
}

void SessionLog::write(std::string_view bytes) { s_->send(Write{std::string(bytes)}); }

void SessionLog::note(std::string_view text) { s_->send(Note{std::string(text)}); }

session_log::Ended SessionLog::close() {
  s_->close();
  return session_log::Ended(s_);
}

const fs::path& SessionLog::path() const { return s_->path; }

bool SessionLog::behind() const { return s_->backlog.load() >= kBacklog; }

// Below the limit fn runs at once on the calling thread, otherwise later on the writer's. There is
// one slot, so a second waiting callback replaces the first.
void SessionLog::when_caught_up(std::function<void()> fn) {
  {
    std::lock_guard lock(s_->room_mu);
    if (s_->backlog.load() >= kBacklog) {
      s_->on_room = std::move(fn);
      return;
    }
  }
  fn();
}

}  // namespace tarnwick::session
