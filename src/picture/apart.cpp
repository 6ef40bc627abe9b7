/*
 * Runs a helper program as a child process under time and size limits, and holds the routines that
 * such a helper uses to cap itself, read its input and write its answer. On the caller's side,
 * helper() finds the executable and run() spawns it, then one poll loop feeds the input, parses
 * the answer and gathers standard error until both channels close. Only then is the exit status
 * weighed against what arrived. Local guards own the child and the descriptors, so an early return
 * also kills and reaps the helper. The table of set paths is the only state shared between calls,
 * and a mutex guards it.
 */
#include "picture/apart.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "base/child_files.hpp"
#include "picture/apart_wire.hpp"

namespace tarnwick::picture::apart {

namespace {

using namespace wire;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Longest planned sleep in poll, so a silent helper still has the cancel flag and both clocks
// looked at about this often.
constexpr auto kTick = std::chrono::milliseconds(50);

std::mutex helper_lock;
// Guarded by helper_lock. The transparent std::less<> lets a string_view be looked up without
// building a string.
std::map<std::string, fs::path, std::less<>> helpers_set;

// A directory can carry the execute bit too, hence the test for a regular file; stat follows
// symbolic links, so a link to a program passes.
bool executable(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// What a helper needs of the environment: where the user's fonts and their cache are, and
// the language that picks among a font's glyphs. Nothing else of the program's goes along.
std::vector<std::string> helper_environment() {
  std::vector<std::string> out;
  for (const char* name :
       {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
        "FONTCONFIG_FILE", "FONTCONFIG_PATH", "LANG", "LC_ALL", "LC_CTYPE", "QT_PLUGIN_PATH"}) {
    // A variable that is unset stays unset for the helper instead of becoming an empty one.
    if (const char* v = std::getenv(name)) out.push_back(std::string(name) + "=" + v);
  }
  return out;
}

// Copies the bytes because the offset need not be aligned for a 32-bit read. The caller makes sure
// that at + 4 bytes are there.
std::uint32_t word(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void put_word(std::string& out, std::uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

// A write may take only part of the data, so it goes on from where the last one stopped; an
// interrupted write is repeated.
bool write_all(int fd, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

// Owns the child process. Stopping sends SIGKILL, which cannot be caught, so the blocking wait
// that follows ends and no zombie is left.
struct Child {
  pid_t pid = -1;
  ~Child() { stop(); }
  void stop() {
    // Without this guard a pid of -1 would make kill signal every process the program may signal.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
  }
};

struct Fd {
  int fd = -1;
  ~Fd() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    // Forgetting the number makes a second close, such as the destructor's after an early one, do
    // nothing.
    fd = -1;
  }
};

std::string signal_name(int sig) {
  const char* abbrev = ::sigabbrev_np(sig);
  return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(sig);
}

// Drops trailing zeros and then a bare point: 2500 ms goes from "2.500000" to "2.5", and 4000 ms
// from "4.000000" to "4".
std::string seconds_of(std::chrono::milliseconds t) {
  const auto s = double(t.count()) / 1000.0;
  std::string out = std::to_string(s);
  while (out.ends_with('0')) out.pop_back();
  if (out.ends_with('.')) out.pop_back();
  return out;
}

// What the helper's death says: its own words on standard error tell a failed allocation
// (Rust's, GLib's and C++'s, all of which abort) from a crash.
Stopped death(int status, const std::string& said, const Limits& limits) {
  const int sig = WTERMSIG(status);
  // The words are looked at before the signal, since a failed allocation ends in an abort that
  // would otherwise be reported as a crash.
  if (said.find("memory allocation of") != std::string::npos ||
      said.find("failed to allocate") != std::string::npos ||
      said.find("bad_alloc") != std::string::npos)
    return Stopped{Stop::MemoryLimit, std::to_string(limits.memory_mib)};
  if (sig == SIGXCPU) return Stopped{Stop::TimeLimit, seconds_of(limits.time)};
  return Stopped{Stop::Crashed, signal_name(sig)};
}

// Sets the soft and the hard limit alike, so an unprivileged process cannot raise it again
// afterwards.
void limit(int resource, rlim_t value) {
  rlimit r{value, value};
  ::setrlimit(resource, &r);
}

}  // namespace

void set_helper(std::string_view name, fs::path path) {
  std::lock_guard g(helper_lock);
  helpers_set[std::string(name)] = std::move(path);
}

fs::path helper(std::string_view name) {
  {
    std::lock_guard g(helper_lock);
    // A set path is returned without a check that it can run; run() makes that check. Setting an
    // empty path brings the usual search back.
    if (auto set = helpers_set.find(name); set != helpers_set.end() && !set->second.empty())
      return set->second;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path beside = exe.parent_path() / name;
  if (executable(beside)) return beside;
#ifdef TARNWICK_HELPER_DIR
  // An absolute TARNWICK_HELPER_DIR replaces the program's folder, by the rules of path's
  // operator/; a relative one is resolved from it.
  const fs::path installed = (exe.parent_path() / TARNWICK_HELPER_DIR / name).lexically_normal();
  if (executable(installed)) return installed;
#endif
  return {};
}

base::Result<Answer, Stopped> run(const fs::path& exe, const std::vector<std::string>& args,
                                  std::string_view input, const std::atomic<bool>* cancel,
                                  const Limits& limits, std::uint32_t largest_side) {
  auto cancelled = [&] { return cancel && cancel->load(std::memory_order_relaxed); };
  if (cancelled()) return base::err(Stopped{Stop::Cancelled, {}});
  if (exe.empty() || !executable(exe))
    return base::err(
        Stopped{Stop::NoHelper, exe.filename().string() + " is not installed", ENOENT});

  // One socket carries the input in and the pixels out: a helper that dies early gives the
  // writer an error, not a SIGPIPE.
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    return base::err(Stopped{Stop::NoHelper, std::strerror(errno), errno});
  Fd mine{pair[0]}, theirs{pair[1]};
  int errs[2];
  if (::pipe2(errs, O_CLOEXEC) != 0)
    return base::err(Stopped{Stop::NoHelper, std::strerror(errno), errno});
  Fd err_read{errs[0]}, err_write{errs[1]};

  // argv points into these strings, so the vector must not change once the pointers are taken.
  std::vector<std::string> all{exe.string()};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("memory=" + std::to_string(limits.memory_mib));
  // Rounded up to whole seconds, so 1500 ms is passed as 2 and the helper is never told less than
  // the caller's limit.
  all.push_back("seconds=" +
                std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.time).count()));
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto env = helper_environment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Declared after the descriptors and so destroyed before them: on an early return the helper is
  // dead before its channels close.
  Child child;
  {
    base::ChildFiles files;
    files.dup2(theirs.fd, 0);
    files.dup2(theirs.fd, 1);
    files.dup2(err_write.fd, 2);
    const base::DefaultSignals signals;
    const int r = ::posix_spawn(&child.pid, exe.c_str(), files.actions(), signals.attr(),
                                argv.data(), envp.data());
    if (r != 0) {
      child.pid = -1;
      return base::err(Stopped{Stop::NoHelper, exe.string() + ": " + std::strerror(r), r});
    }
  }
  // The parent's copies of the helper's ends must go, or the reads below would never see end of
  // file when the helper exits.
  theirs.close();
  err_write.close();
  ::fcntl(mine.fd, F_SETFL, ::fcntl(mine.fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(err_read.fd, F_SETFL, ::fcntl(err_read.fd, F_GETFL) | O_NONBLOCK);

  // The helper's own processor clock: if it cannot be read (the helper already gone), the wall
  // clock alone bounds the wait.
  clockid_t cpu_clock{};
  const bool have_cpu_clock = ::clock_getcpuclockid(child.pid, &cpu_clock) == 0;
  auto worked_out = [&] {
    timespec used{};
    if (!have_cpu_clock || ::clock_gettime(cpu_clock, &used) != 0) return false;
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec) >=
           limits.time;
  };
  // With the default limit of 4000 ms and a slack of 4, the wall clock allows 16 s.
  const auto deadline = Clock::now() + limits.time * kWallSlack;
  std::size_t sent = 0;
  bool out_open = true, err_open = true, shut = false;
  std::vector<std::uint8_t> head;
  Answer answer;
  std::string said;
  std::size_t pixels_got = 0;
  bool too_much = false;
  auto time_limit = [&] { return base::err(Stopped{Stop::TimeLimit, seconds_of(limits.time)}); };

  while (out_open || err_open) {
    if (cancelled()) return base::err(Stopped{Stop::Cancelled, {}});
    const auto now = Clock::now();
    if (now >= deadline || worked_out()) return time_limit();
    const auto wait = std::min<Clock::duration>(kTick, deadline - now);
    pollfd fds[2] = {{mine.fd, short(out_open ? POLLIN : 0), 0},
                     {err_read.fd, short(err_open ? POLLIN : 0), 0}};
    // Room to write is asked about only while input is left; a writable socket would otherwise
    // wake poll at once on every round.
    if (out_open && !shut) fds[0].events |= POLLOUT;
    // The cast truncates, so one millisecond is added: a remainder below 1 ms would give a timeout
    // of 0 and a busy loop up to the deadline.
    const int ready = ::poll(
        fds, 2, int(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
    if (ready < 0 && errno != EINTR)
      return base::err(Stopped{Stop::NoHelper, std::strerror(errno), errno});
    if (ready <= 0) continue;

    if (!shut && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w =
          ::send(mine.fd, input.data() + sent, input.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (w > 0) sent += std::size_t(w);
      // Empty input gets here on the first pass. A failed send also ends the writing but not the
      // reading, as the helper may have answered without taking all its input.
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) {
        ::shutdown(mine.fd, SHUT_WR);
        shut = true;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      for (;;) {
        std::uint8_t buf[65536];
        std::uint8_t* into = buf;
        std::size_t room = sizeof buf;
        // Once the head and the detail are complete, pixels are received straight into the answer
        // without a copy. The size test comes first because word() needs all 20 head bytes.
        const bool in_pixels =
            head.size() == kHead && answer.detail.size() == word(head, 16) && answer.kind == 0;
        if (in_pixels) {
          room = answer.pixels.size() - pixels_got;
          into = answer.pixels.data() + pixels_got;
          // With the picture full, a recv of zero bytes would look like end of file. Reading into
          // the spare buffer tells a real end from surplus bytes, which spoil the answer.
          if (room == 0) {
            into = buf;
            room = sizeof buf;
          }
        }
        const ssize_t r = ::recv(mine.fd, into, room, MSG_DONTWAIT);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno == EAGAIN) break;
        if (r <= 0) {
          out_open = false;
          break;
        }
        if (in_pixels) {
          if (into == buf)
            too_much = true;
          else
            pixels_got += std::size_t(r);
          continue;
        }
        // The head and the detail, byte by byte into place; what follows is pixels.
        std::size_t at = 0;
        const auto n = std::size_t(r);
        while (at < n && head.size() < kHead) head.push_back(buf[at++]);
        if (head.size() < kHead) continue;
        if (!std::equal(kMagic.begin(), kMagic.end(), head.begin())) {
          too_much = true;
          out_open = false;
          break;
        }
        answer.kind = word(head, 4);
        const std::uint32_t w = word(head, 8), h = word(head, 12), detail_len = word(head, 16);
        // Checked before the resize below, so the sizes a helper claims cannot ask for more than
        // largest_side squared times 4 bytes.
        if (detail_len > kLongestDetail ||
            (answer.kind == 0 && (w == 0 || h == 0 || w > largest_side || h > largest_side))) {
          too_much = true;
          out_open = false;
          break;
        }
        answer.width = w;
        answer.height = h;
        // This point is reached again for each chunk while the detail is incomplete; the empty
        // test keeps the allocation to one.
        if (answer.kind == 0 && answer.pixels.empty()) answer.pixels.resize(std::size_t(w) * h * 4);
        while (at < n && answer.detail.size() < detail_len)
          answer.detail.push_back(char(buf[at++]));
        if (at < n) {
          const std::size_t rest = n - at;
          // An error answer ends with its detail, so bytes after it are surplus, as are pixels
          // beyond width * height * 4.
          if (answer.kind != 0 || rest > answer.pixels.size() - pixels_got) {
            too_much = true;
          } else {
            std::memcpy(answer.pixels.data() + pixels_got, buf + at, rest);
            pixels_got += rest;
          }
        }
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      for (;;) {
        const ssize_t r = ::read(err_read.fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno == EAGAIN) break;
        if (r <= 0) {
          err_open = false;
          break;
        }
        // Text past the cap is still read but dropped, so a talkative helper does not block on a
        // full pipe.
        if (said.size() < kLongestDetail) said.append(buf, std::size_t(r));
      }
    }
  }

  // Both ends closed: the helper is done, or dead.
  int status = 0;
  // Closed channels do not prove an exit, so the wait polls and still obeys the cancel flag and
  // the deadline.
  for (;;) {
    const pid_t got = ::waitpid(child.pid, &status, WNOHANG);
    if (got == child.pid) {
      // The pid is reaped and may be reused, so the guard must no longer signal it.
      child.pid = -1;
      break;
    }
    if (got < 0 && errno != EINTR)
      return base::err(Stopped{Stop::NoHelper, std::strerror(errno), errno});
    if (cancelled()) return base::err(Stopped{Stop::Cancelled, {}});
    if (Clock::now() >= deadline) return time_limit();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(status)) return base::err(death(status, said, limits));
  // A picture needs every pixel byte; an error needs just its head and detail.
  const bool whole = head.size() == kHead && answer.detail.size() == word(head, 16) &&
                     (answer.kind != 0 || pixels_got == answer.pixels.size());
  if (too_much || !whole || WEXITSTATUS(status) != 0) {
    return base::err(Stopped{Stop::NoHelper, "exit status " + std::to_string(WEXITSTATUS(status)) +
                                                 (whole ? std::string() : ", no answer")});
  }
  if (cancelled()) return base::err(Stopped{Stop::Cancelled, {}});
  return answer;
}

void limit_self(std::uint64_t memory_mib, std::uint64_t seconds) {
  // The address space is what is capped, and glibc reserves 64 MiB of it for each thread's
  // arena: two arenas are all a helper needs.
  ::mallopt(M_ARENA_MAX, 2);
  // Before a byte of the input is read: a crash leaves no core, the address space and the
  // processor time are capped (the caller's clock kills it sooner; this holds if it cannot).
  limit(RLIMIT_CORE, 0);
  // Shifting by 20 turns MiB into bytes. For the processor time, 0 seconds sets no limit, and 4
  // becomes 5.
  limit(RLIMIT_AS, rlim_t(memory_mib) << 20);
  if (seconds) limit(RLIMIT_CPU, rlim_t(seconds + 1));
}

bool read_input(std::string& out, std::size_t longest) {
  char buf[65536];
  for (;;) {
    const ssize_t r = ::read(0, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    // Exactly `longest` bytes are accepted. On failure `out` keeps what was appended so far.
    if (out.size() + std::size_t(r) > longest) return false;
    out.append(buf, std::size_t(r));
  }
}

// `pixels` must hold width * height * 4 bytes. The detail is cut to kLongestDetail, since run()
// rejects an answer that announces more.
bool answer_picture(std::uint32_t width, std::uint32_t height, std::string_view detail,
                    const std::uint8_t* pixels) {
  std::string head(kMagic.begin(), kMagic.end());
  const std::string_view d = detail.substr(0, kLongestDetail);
  put_word(head, 0);
  put_word(head, width);
  put_word(head, height);
  put_word(head, std::uint32_t(d.size()));
  head += d;
  if (!write_all(1, head.data(), head.size())) return false;
  return write_all(1, pixels, std::size_t(width) * height * 4);
}

// `kind` must not be 0, which run() reads as a picture. For other kinds run() does not check width
// and height, so they can carry any number.
bool answer_error(std::uint32_t kind, std::string_view detail, std::uint32_t width,
                  std::uint32_t height) {
  std::string head(kMagic.begin(), kMagic.end());
  const std::string_view d = detail.substr(0, kLongestDetail);
  put_word(head, kind);
  put_word(head, width);
  put_word(head, height);
  put_word(head, std::uint32_t(d.size()));
  head += d;
  return write_all(1, head.data(), head.size());
}

}  // namespace tarnwick::picture::apart
