#include "picture/svg_apart.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/child_files.hpp"
#include "picture/svg_wire.hpp"

namespace tarnwick::picture::svg {

namespace {

using namespace wire;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHelperName = "tarnwick-draw-svg";
constexpr auto kTick = std::chrono::milliseconds(50);

std::mutex helper_lock;
fs::path helper_set;

bool executable(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// What the helper needs of the environment: where the user's fonts and their cache are, and
// the language that picks among a font's glyphs. Nothing else of the program's goes along.
std::vector<std::string> helper_environment() {
  std::vector<std::string> out;
  for (const char* name :
       {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
        "FONTCONFIG_FILE", "FONTCONFIG_PATH", "LANG", "LC_ALL", "LC_CTYPE"}) {
    if (const char* v = std::getenv(name)) out.push_back(std::string(name) + "=" + v);
  }
  return out;
}

std::uint32_t word(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

struct Child {
  pid_t pid = -1;
  ~Child() { stop(); }
  void stop() {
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
    fd = -1;
  }
};

std::string signal_name(int sig) {
  const char* abbrev = ::sigabbrev_np(sig);
  return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(sig);
}

// What the helper's death says: its own words on standard error tell a failed allocation
// (Rust's and GLib's, both of which abort) from a crash.
Error death(int status, const std::string& said, const Apart& apart) {
  const int sig = WTERMSIG(status);
  if (said.find("memory allocation of") != std::string::npos ||
      said.find("failed to allocate") != std::string::npos ||
      said.find("bad_alloc") != std::string::npos)
    return Error{ErrorKind::MemoryLimit, std::to_string(apart.memory_mib)};
  if (sig == SIGXCPU)
    return Error{
        ErrorKind::TimeLimit,
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(apart.time).count())};
  return Error{ErrorKind::Crashed, signal_name(sig)};
}

std::string seconds_of(std::chrono::milliseconds t) {
  const auto s = double(t.count()) / 1000.0;
  std::string out = std::to_string(s);
  while (out.ends_with('0')) out.pop_back();
  if (out.ends_with('.')) out.pop_back();
  return out;
}

}  // namespace

void set_helper(fs::path path) {
  std::lock_guard g(helper_lock);
  helper_set = std::move(path);
}

fs::path helper() {
  {
    std::lock_guard g(helper_lock);
    if (!helper_set.empty()) return helper_set;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path beside = exe.parent_path() / kHelperName;
  if (executable(beside)) return beside;
#ifdef TARNWICK_HELPER_DIR
  const fs::path installed =
      (exe.parent_path() / TARNWICK_HELPER_DIR / kHelperName).lexically_normal();
  if (executable(installed)) return installed;
#endif
  return {};
}

base::Result<Rgba, Error> render_apart(std::string_view document, const Options& options,
                                       const Apart& apart) {
  auto cancelled = [&] {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
  };
  if (cancelled()) return base::err(Error{ErrorKind::Cancelled, {}});
  const fs::path exe = helper();
  if (exe.empty() || !executable(exe))
    return base::err(Error{ErrorKind::NoHelper, std::string(kHelperName) + " is not installed"});

  // One socket carries the document in and the pixels out: a helper that dies early gives the
  // writer an error, not a SIGPIPE.
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    return base::err(Error{ErrorKind::NoHelper, std::strerror(errno)});
  Fd mine{pair[0]}, theirs{pair[1]};
  int errs[2];
  if (::pipe2(errs, O_CLOEXEC) != 0)
    return base::err(Error{ErrorKind::NoHelper, std::strerror(errno)});
  Fd err_read{errs[0]}, err_write{errs[1]};

  std::vector<std::string> args{
      exe.string(),
      "largest=" + std::to_string(options.largest_side),
      "square=" + std::to_string(options.square.value_or(0)),
      "inner=" + std::to_string(options.inner_pixels),
      "memory=" + std::to_string(apart.memory_mib),
      "seconds=" + std::to_string(std::chrono::ceil<std::chrono::seconds>(apart.time).count())};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto env = helper_environment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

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
      return base::err(Error{ErrorKind::NoHelper, exe.string() + ": " + std::strerror(r)});
    }
  }
  theirs.close();
  err_write.close();
  ::fcntl(mine.fd, F_SETFL, ::fcntl(mine.fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(err_read.fd, F_SETFL, ::fcntl(err_read.fd, F_GETFL) | O_NONBLOCK);

  const auto deadline = Clock::now() + apart.time;
  std::size_t sent = 0;
  bool out_open = true, err_open = true, shut = false;
  std::vector<std::uint8_t> head;
  Rgba picture;
  std::string detail, said;
  std::size_t pixels_got = 0;
  std::uint32_t kind = 0;
  bool too_much = false;
  auto time_limit = [&] { return base::err(Error{ErrorKind::TimeLimit, seconds_of(apart.time)}); };

  while (out_open || err_open) {
    if (cancelled()) return base::err(Error{ErrorKind::Cancelled, {}});
    const auto now = Clock::now();
    if (now >= deadline) return time_limit();
    const auto wait = std::min<Clock::duration>(kTick, deadline - now);
    pollfd fds[2] = {{mine.fd, short(out_open ? POLLIN : 0), 0},
                     {err_read.fd, short(err_open ? POLLIN : 0), 0}};
    if (out_open && !shut) fds[0].events |= POLLOUT;
    const int ready = ::poll(
        fds, 2, int(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
    if (ready < 0 && errno != EINTR)
      return base::err(Error{ErrorKind::NoHelper, std::strerror(errno)});
    if (ready <= 0) continue;

    if (!shut && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w = ::send(mine.fd, document.data() + sent, document.size() - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (w > 0) sent += std::size_t(w);
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || sent == document.size()) {
        ::shutdown(mine.fd, SHUT_WR);
        shut = true;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      for (;;) {
        std::uint8_t buf[65536];
        std::uint8_t* into = buf;
        std::size_t room = sizeof buf;
        const bool in_pixels = head.size() == kHead && detail.size() == word(head, 16) && kind == 0;
        if (in_pixels) {
          room = picture.pixels.size() - pixels_got;
          into = picture.pixels.data() + pixels_got;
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
        kind = word(head, 4);
        const std::uint32_t w = word(head, 8), h = word(head, 12), detail_len = word(head, 16);
        if (detail_len > kLongestDetail ||
            (kind == 0 &&
             (w == 0 || h == 0 || w > options.largest_side || h > options.largest_side))) {
          too_much = true;
          out_open = false;
          break;
        }
        if (kind == 0 && picture.pixels.empty()) {
          picture.width = int(w);
          picture.height = int(h);
          picture.pixels.resize(std::size_t(w) * h * 4);
        }
        while (at < n && detail.size() < detail_len) detail.push_back(char(buf[at++]));
        if (at < n) {
          const std::size_t rest = n - at;
          if (kind != 0 || rest > picture.pixels.size() - pixels_got) {
            too_much = true;
          } else {
            std::memcpy(picture.pixels.data() + pixels_got, buf + at, rest);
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
        if (said.size() < kLongestDetail) said.append(buf, std::size_t(r));
      }
    }
  }

  // Both ends closed: the helper is done, or dead.
  int status = 0;
  for (;;) {
    const pid_t got = ::waitpid(child.pid, &status, WNOHANG);
    if (got == child.pid) {
      child.pid = -1;
      break;
    }
    if (got < 0 && errno != EINTR)
      return base::err(Error{ErrorKind::NoHelper, std::strerror(errno)});
    if (cancelled()) return base::err(Error{ErrorKind::Cancelled, {}});
    if (Clock::now() >= deadline) return time_limit();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(status)) return base::err(death(status, said, apart));
  const bool whole = head.size() == kHead && detail.size() == word(head, 16) &&
                     (kind != 0 || pixels_got == picture.pixels.size());
  if (too_much || !whole || WEXITSTATUS(status) != 0) {
    return base::err(Error{ErrorKind::NoHelper, "exit status " +
                                                    std::to_string(WEXITSTATUS(status)) +
                                                    (whole ? std::string() : ", no answer")});
  }
  if (kind != 0) {
    if (kind - 1 > std::uint32_t(ErrorKind::NoHelper))
      return base::err(Error{ErrorKind::NoHelper, "an unknown answer"});
    return base::err(Error{ErrorKind(kind - 1), detail});
  }
  if (cancelled()) return base::err(Error{ErrorKind::Cancelled, {}});
  return picture;
}

}  // namespace tarnwick::picture::svg
