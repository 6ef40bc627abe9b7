#include "terminal/instance.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/channel.hpp"
#include "base/child_files.hpp"
#include "base/child_limits.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "terminal/args.hpp"
#include "terminal/ui/ui_receiver.hpp"

extern char** environ;

namespace tarnwick::instance {
namespace {

struct Held {
  fs::path folder;
  std::vector<int> locks;  // open (and locked) to the end of the process
};
std::optional<Held> g_held;

// The locks a start takes on a data folder: its lock file, opened for writing or else for
// reading (a file of another owner, a folder in its place), and the folder's own descriptor.
// Either one busy means another start runs on the folder; a start that cannot open the file
// still finds one that can through the folder.
struct Locks {
  std::vector<int> held;
  int folder_fd = -1;  // among `held` when the folder itself is locked
  bool busy = false;
  int error = 0;  // why nothing could be locked
  void release() {
    for (int fd : held) ::close(fd);
    held.clear();
  }
};

Locks try_lock(const fs::path& folder, bool create) {
  // Close-on-exec: a restarted program must be able to take the lock once this one ends,
  // and no child (a shell in a tab) may keep it alive. Non-blocking: a pipe in the file's place
  // would hold the start for ever.
  const fs::path file = folder / LOCK_FILE;
  int fds[2] = {
      ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0600), -1};
  if (fds[0] < 0) {
    const int e = errno;
    fds[0] = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fds[0] < 0) errno = e;
  }
  int error = fds[0] < 0 ? errno : 0;
  fds[1] = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fds[1] < 0 && error == 0) error = errno;
  Locks out;
  for (int fd : fds) {
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      out.held.push_back(fd);
      if (fd == fds[1]) out.folder_fd = fd;
      continue;
    }
    if (errno == EWOULDBLOCK)
      out.busy = true;
    else if (error == 0)
      error = errno;
    ::close(fd);
  }
  if (out.held.empty()) out.error = error;
  return out;
}

std::uint64_t random_token() {
  std::uint64_t t = 0;
  while (getrandom(&t, sizeof t, 0) != sizeof t) {
  }
  return t;
}

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

// Connect with a time limit; -1 on failure.
int connect_within(std::uint16_t port, int timeout_ms) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  auto a = loopback(port);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (r != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (::poll(&p, 1, timeout_ms) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 &&
        err == 0)
      r = 0;
  }
  if (r != 0) {
    ::close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

void activate_owner(const fs::path& folder) {
  // A port and a token: a line of a few dozen bytes.
  auto read = config::read_whole_file(folder / PORT_FILE, 4096);
  if (!read) return;
  std::istringstream in(*read);
  std::string port_text, token;
  in >> port_text >> token;
  if (port_text.empty()) return;
  std::size_t start = port_text[0] == '+' ? 1 : 0;
  if (start == port_text.size() || port_text.size() - start > 5) return;
  unsigned long port = 0;
  for (std::size_t i = start; i < port_text.size(); ++i) {
    if (port_text[i] < '0' || port_text[i] > '9') return;
    port = port * 10 + static_cast<unsigned long>(port_text[i] - '0');
  }
  if (port > 65535) return;
  int fd = connect_within(static_cast<std::uint16_t>(port), 2000);
  if (fd < 0) return;
  const std::string line = "activate " + token + "\n";
  ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
  ::close(fd);
}

void write_port_file(const fs::path& folder, std::uint16_t port, std::uint64_t token) {
  int fd = ::open((folder / PORT_FILE).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char text[64];
  int n = std::snprintf(text, sizeof text, "%u %llx\n", static_cast<unsigned>(port),
                        static_cast<unsigned long long>(token));
  if (::write(fd, text, static_cast<std::size_t>(n)) < 0) {
    // Ignored: a second start then simply cannot reach this one.
  }
  ::close(fd);
}

// Reads one line (at most 8 KiB) with a 2 s limit; nullopt on time-out or error.
std::optional<std::string> read_line(int fd) {
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string line;
  char c;
  while (line.size() < 8192) {
    ssize_t n = ::recv(fd, &c, 1, 0);
    if (n == 0) break;
    if (n < 0) return std::nullopt;
    line += c;
    if (c == '\n') break;
  }
  return line;
}

}  // namespace

Claim& Claim::operator=(Claim&& o) noexcept {
  if (this != &o) {
    if (listener_ >= 0) ::close(listener_);
    token_ = o.token_;
    listener_ = o.listener_;
    unguarded_ = std::move(o.unguarded_);
    o.listener_ = -1;
  }
  return *this;
}

Claim::~Claim() {
  if (listener_ >= 0) ::close(listener_);
}

std::string activation_line(std::uint64_t token) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "activate %llx\n", static_cast<unsigned long long>(token));
  return buf;
}

std::optional<Claim> claim(const fs::path& folder) {
  (void)config::location::make_private_dirs(folder);
  Locks locks = try_lock(folder, true);
  if (locks.busy) {
    locks.release();
    activate_owner(folder);
    return std::nullopt;
  }
  if (locks.held.empty()) return Claim(locks.error);
  if (!g_held) {
    if (locks.folder_fd >= 0) config::location::note_folder_held(locks.folder_fd);
    g_held = Held{folder, std::move(locks.held)};
  }
  const std::uint64_t token = random_token();
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  auto a = loopback(0);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener, 8) != 0) {
    if (listener >= 0) ::close(listener);
    return Claim(token, -1);
  }
  socklen_t len = sizeof a;
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    write_port_file(folder, ntohs(a.sin_port), token);
  return Claim(token, listener);
}

void wait_free(const fs::path& folder, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    Locks locks = try_lock(folder, false);
    const bool busy = locks.busy;
    locks.release();
    if (!busy || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

std::optional<fs::path> held() {
  if (!g_held) return std::nullopt;
  return g_held->folder;
}

void Claim::serve(std::function<void()> bring_forward) {
  if (listener_ < 0) return;
  auto channel = std::make_shared<base::Channel<int>>();
  // Lives to the end of the process, as the listener does.
  new ui::UiReceiver<int>(channel, [cb = std::move(bring_forward)](std::vector<int> pending) {
    for (std::size_t i = 0; i < pending.size(); ++i) {
      log::info("another start: bringing the window forward");
      cb();
    }
  });
  const int listener = listener_;
  listener_ = -1;
  const std::string expected =
      activation_line(token_).substr(0, activation_line(token_).size() - 1);
  try {
    base::spawn("instance", [listener, expected, channel] {
      for (;;) {
        int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
          if (errno == EBADF || errno == EINVAL) break;
          continue;
        }
        auto line = read_line(c);
        ::close(c);
        if (!line) continue;
        while (!line->empty() && std::isspace(static_cast<unsigned char>(line->back())))
          line->pop_back();
        if (*line == expected && !channel->push(1)) break;
      }
      ::close(listener);
    }).detach();
  } catch (const std::system_error& e) {
    log::warn("instance listener: {}", e.what());
    ::close(listener);
  }
}

// ---- restart ----

namespace {
std::vector<std::string> g_args;
Relauncher g_relauncher;
}  // namespace

void remember_args(int argc, char** argv) { g_args.assign(argv + (argc > 0 ? 1 : 0), argv + argc); }

const std::vector<std::string>& remembered_args() { return g_args; }

base::Result<pid_t, int> launch(const fs::path& exe, const std::vector<std::string>& args) {
  std::vector<std::string> all;
  all.reserve(args.size() + 1);
  all.push_back(exe.string());
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // glibc's posix_spawn reports a failed exec here rather than in a child that exits 127.
  base::ChildFiles files;
  // The new program records the core limit it starts with as the one to give its shells: it
  // must be the one this program started with, not the 0 it runs under.
  base::child_limits::Lent limits;
  const int r = ::posix_spawn(&pid, exe.c_str(), files.actions(), nullptr, argv.data(), environ);
  if (r != 0) return base::err(r);
  return pid;
}

base::Result<void, int> relaunch() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    log::error("restart failed: {}", ec.message());
    return base::err(ec.value());
  }
  auto started = relaunch_as(exe);
  if (!started) return base::err(started.error());
  return base::Ok{};
}

base::Result<pid_t, int> relaunch_as(const fs::path& exe) {
  auto started = launch(exe, startup::restart_args(g_args, held()));
  if (!started) {
    log::error("restart failed: {}: {}", exe.string(),
               std::error_code(started.error(), std::generic_category()).message());
    return started;
  }
  log::info("restarting");
  return started;
}

void set_relauncher(Relauncher relauncher) { g_relauncher = std::move(relauncher); }

base::Result<void, int> restart_program() { return g_relauncher ? g_relauncher() : relaunch(); }

}  // namespace tarnwick::instance
