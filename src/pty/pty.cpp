#include "pty/pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>

#include "base/log.hpp"
#include "base/oneshot.hpp"
#include "base/thread.hpp"
#include "pty/child.hpp"
#include "pty/cmdline.hpp"

namespace tarnwick::pty {

std::string Error::text() const {
  switch (kind) {
    case Kind::BadCommandLine: return "bad command line";
    case Kind::NotFound: return subject + ": not found";
    case Kind::NoFolder: return "working folder " + subject + ": " + detail;
    case Kind::CannotRun: return subject + ": " + detail;
    case Kind::Other: break;
  }
  return subject;
}

namespace {

using namespace std::chrono_literals;

// How long the waiter lets the reader bring in a child's last output before reporting its end.
constexpr auto kLastOutputWait = 500ms;
// How long a child has to end after SIGHUP before it is killed.
constexpr auto kStopGrace = 1s;

std::string errno_text(int e) { return std::strerror(e); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The child's process id stays ours until it is reaped, and it is reaped only under this lock,
// so a signal sent under the lock can never reach a process that merely reuses the id.
struct Child {
  pid_t pid;
  std::mutex mu;
  bool reaped = false;

  void signal(int sig) {
    std::lock_guard lock(mu);
    if (!reaped) ::kill(pid, sig);
  }
};

// Set once to end the reader and the writer; an eventfd so that poll() sees it.
struct StopSignal {
  Fd fd{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  void raise() {
    uint64_t one = 1;
    ssize_t ignored = ::write(fd.get(), &one, sizeof one);
    (void)ignored;
  }
};

struct Ended {
  std::mutex mu;
  std::condition_variable cv;
  bool exited = false;
};

void set_size(int fd, std::uint16_t cols, std::uint16_t rows, bool log_failure) {
  struct winsize ws {};
  ws.ws_col = cols ? cols : 1;
  ws.ws_row = rows ? rows : 1;
  if (::ioctl(fd, TIOCSWINSZ, &ws) < 0 && log_failure)
    log::debug("pty resize: {}", errno_text(errno));
}

// Waits until `fd` is ready for `events` or the stop signal is raised. False on stop or error.
bool await(int fd, short events, int stop_fd) {
  while (true) {
    struct pollfd p[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
    int n = ::poll(p, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (p[1].revents) return false;
    if (p[0].revents) return true;
  }
}

// Typed bytes on their way to the terminal. "pty-write" holds `waiting` of them, queued or being
// written; while it holds any, later bytes queue behind them, so the order stays as typed.
struct Writes {
  std::mutex mu;
  std::size_t waiting = 0;
  bool ended = false;
};

void read_loop(std::shared_ptr<Fd> master, std::shared_ptr<base::Channel<Event>> events,
               std::shared_ptr<StopSignal> stop, base::Reply<bool> finished) {
  std::vector<std::uint8_t> buf(kReadChunk);
  bool open = true;
  while (open && await(master->get(), POLLIN, stop->fd.get())) {
    // A terminal hands out a few KiB per read: everything written so far, up to one chunk, goes
    // on as one chunk, so the UI thread takes one hand-off per batch instead of one per read.
    std::size_t used = 0;
    while (used < buf.size()) {
      ssize_t n = ::read(master->get(), buf.data() + used, buf.size() - used);
      if (n > 0) {
        used += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;
      open = false;  // EIO once every holder of the slave end is gone
      break;
    }
    if (used > 0 && !events->push(Output{{buf.begin(), buf.begin() + used}})) break;
  }
  finished.send(true);
}

void write_loop(std::shared_ptr<Fd> master,
                std::shared_ptr<base::Channel<std::vector<std::uint8_t>>> queue,
                std::shared_ptr<StopSignal> stop, std::shared_ptr<Writes> writes) {
  // Once this ends, typed bytes are dropped, also those Pty::write would write itself.
  struct Done {
    Writes& w;
    ~Done() {
      std::lock_guard lock(w.mu);
      w.ended = true;
    }
  } done{*writes};
  while (auto item = queue->pop()) {
    const std::uint8_t* p = item->data();
    size_t left = item->size();
    while (left > 0) {
      ssize_t n = ::write(master->get(), p, left);
      if (n > 0) {
        p += n;
        left -= static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        // A child that does not read fills the terminal; wait for room, or for its end.
        if (!await(master->get(), POLLOUT, stop->fd.get())) return;
      } else {
        return;
      }
    }
    std::lock_guard lock(writes->mu);
    --writes->waiting;
  }
}

}  // namespace

struct Pty::State {
  std::shared_ptr<base::Channel<std::vector<std::uint8_t>>> queue;
  std::shared_ptr<Writes> writes;
  std::shared_ptr<Child> child;
  std::mutex master_mu;
  std::shared_ptr<Fd> master;  // emptied by the waiter when the child has ended
  std::shared_ptr<Ended> ended;
  std::atomic<bool> stopping{false};
};

namespace {

void wait_loop(std::shared_ptr<Pty::State> state, std::shared_ptr<StopSignal> stop,
               base::Answer<bool> reader_finished, std::shared_ptr<base::Channel<Event>> events) {
  auto child = state->child;
  std::optional<std::uint32_t> code;
  siginfo_t info{};
  int rc;
  // Wait without reaping, so the id cannot be reused while a signal may still be sent to it.
  do {
    rc = ::waitid(P_PID, static_cast<id_t>(child->pid), &info, WEXITED | WNOWAIT);
  } while (rc < 0 && errno == EINTR);
  {
    std::lock_guard lock(child->mu);
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(child->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    child->reaped = true;
    if (r == child->pid) {
      if (WIFEXITED(status))
        code = static_cast<std::uint32_t>(WEXITSTATUS(status));
      else if (WIFSIGNALED(status))
        code = 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    }
  }
  {
    std::lock_guard lock(state->ended->mu);
    state->ended->exited = true;
  }
  state->ended->cv.notify_all();
  {
    std::lock_guard lock(state->master_mu);
    state->master.reset();
  }
  // Normally the reader meets the end of the stream at once. A program left in the background
  // may hold the terminal open; its output is not this child's and must not keep the threads.
  if (!reader_finished.wait_for(kLastOutputWait)) {
    stop->raise();
    reader_finished.wait();
  }
  stop->raise();
  state->queue->close();
  events->push(Exited{code});
  events->close();
}

void stop_loop(std::shared_ptr<Child> child, std::shared_ptr<Ended> ended) {
  std::unique_lock lock(ended->mu);
  if (ended->cv.wait_for(lock, kStopGrace, [&] { return ended->exited; })) return;
  lock.unlock();
  if (child->pid <= 0) return;
  log::info("local terminal: program Pid({}) did not end; stopping it", child->pid);
  child->signal(SIGKILL);
}

base::Err<Error> other(int code) {
  return base::err(Error{Error::Kind::Other, errno_text(code), {}, code});
}

}  // namespace

base::Result<std::pair<Pty, Events>, Error> Pty::spawn(Launch launch, std::size_t output_cap) {
  auto words = cmdline::split(launch.command);
  if (!words) return base::err(Error{Error::Kind::BadCommandLine, {}, {}});
  const std::string program = words->front();

  int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0) return other(errno);
  auto master = std::make_shared<Fd>(m);
  char name[128];
  if (::grantpt(m) < 0 || ::unlockpt(m) < 0 || ::ptsname_r(m, name, sizeof name) != 0)
    return other(errno);
  Fd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (slave.get() < 0) return other(errno);
  set_size(m, launch.cols, launch.rows, false);
  struct termios tio;
  if (::tcgetattr(slave.get(), &tio) == 0) {
    // Line editing in the kernel then erases whole UTF-8 characters.
    tio.c_iflag |= IUTF8;
    ::tcsetattr(slave.get(), TCSANOW, &tio);
  }

  detail::Plan plan{*words, detail::environment(launch.env), launch.dir, slave.get()};
  auto started = detail::start(plan);
  if (auto* f = std::get_if<detail::Failed>(&started)) {
    using Stage = detail::Failed::Stage;
    if (f->stage == Stage::Exec && (f->error == ENOENT || f->error == ENOTDIR))
      return base::err(Error{Error::Kind::NotFound, program, {}, f->error});
    if (f->stage == Stage::Folder)
      return base::err(Error{Error::Kind::NoFolder, *launch.dir, errno_text(f->error), f->error});
    if (f->stage == Stage::Exec)
      return base::err(Error{Error::Kind::CannotRun, program, errno_text(f->error), f->error});
    return other(f->error);
  }
  pid_t pid = std::get<detail::Started>(started).pid;
  int flags = ::fcntl(m, F_GETFL);
  ::fcntl(m, F_SETFL, flags | O_NONBLOCK);

  auto state = std::make_shared<State>();
  state->queue = std::make_shared<base::Channel<std::vector<std::uint8_t>>>();
  state->writes = std::make_shared<Writes>();
  state->child = std::make_shared<Child>();
  state->child->pid = pid;
  state->master = master;
  state->ended = std::make_shared<Ended>();
  auto events = std::make_shared<base::Channel<Event>>(output_cap, [](const Event& e) {
    auto* o = std::get_if<Output>(&e);
    return o ? o->bytes.size() : std::size_t(0);
  });
  auto stop = std::make_shared<StopSignal>();
  auto [reader_done, reader_done_answer] = base::oneshot<bool>();

  Pty pty(state);
  try {
    base::spawn("pty-read", [master, events, stop,
                             r = std::make_shared<base::Reply<bool>>(
                                 std::move(reader_done))]() mutable {
      read_loop(master, events, stop, std::move(*r));
    }).detach();
    base::spawn("pty-write", [master, q = state->queue, stop, w = state->writes] {
      write_loop(master, q, stop, w);
    }).detach();
    auto a = std::make_shared<base::Answer<bool>>(std::move(reader_done_answer));
    base::spawn("pty-wait", [state, stop, a, events] {
      wait_loop(state, stop, std::move(*a), events);
    }).detach();
  } catch (const std::system_error& e) {
    // The child runs but cannot be looked after: end it rather than leave it unseen.
    pty.kill();
    return base::err(Error{Error::Kind::Other, e.what(), {}, e.code().value()});
  }
  return std::pair<Pty, Events>(std::move(pty), Events(events));
}

Pty::Pty(Pty&&) noexcept = default;
Pty& Pty::operator=(Pty&& o) noexcept {
  if (this != &o) {
    kill();
    if (s_) s_->queue->close();
    s_ = std::move(o.s_);
  }
  return *this;
}

Pty::~Pty() {
  if (!s_) return;
  kill();
  s_->queue->close();
}

void Pty::write(std::span<const std::uint8_t> bytes) {
  auto& w = *s_->writes;
  std::lock_guard lock(w.mu);
  if (w.ended) return;
  if (w.waiting == 0) {
    // Nothing waits before these bytes: the terminal takes what it has room for now, on this
    // thread. A typed key then reaches the program without waking the writer, whose wake-up
    // is a good part of the time from a key to its echo.
    std::lock_guard master_lock(s_->master_mu);
    if (s_->master) {
      while (!bytes.empty()) {
        ssize_t n = ::write(s_->master->get(), bytes.data(), bytes.size());
        if (n > 0)
          bytes = bytes.subspan(static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
          continue;
        else
          break;  // full, or failing: the writer waits for room or meets the error
      }
    }
  }
  if (bytes.empty()) return;
  std::vector<std::uint8_t> rest(bytes.begin(), bytes.end());
  if (s_->queue->try_push(rest)) ++w.waiting;
}

void Pty::write(std::string_view bytes) {
  write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void Pty::resize(std::uint16_t cols, std::uint16_t rows) {
  std::lock_guard lock(s_->master_mu);
  if (s_->master) set_size(s_->master->get(), cols, rows, true);
}

void Pty::kill() {
  if (!s_) return;
  s_->child->signal(SIGHUP);
  if (s_->child->pid > 0 && !s_->stopping.exchange(true)) {
    try {
      base::spawn("pty-stop", [c = s_->child, e = s_->ended] { stop_loop(c, e); }).detach();
    } catch (const std::system_error&) {
    }
  }
}

pid_t Pty::pid() const { return s_->child->pid; }

}  // namespace tarnwick::pty
