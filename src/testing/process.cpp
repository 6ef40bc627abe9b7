/*
 * Starts child processes for tests, waits for them or stops them, and offers small helpers for
 * files, ports and /proc. run() and the Process class both go through spawn(), which sends the
 * child's output to a log file: run() reads that file once the child has ended, while Process
 * keeps the path so that log() can read it at any time. running() and stop() set pid_ to -1 as
 * soon as the child has been reaped, since the system may then give the same number to an
 * unrelated process.
 */
#include "testing/process.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "base/child_files.hpp"

extern char** environ;

namespace tarnwick::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings of `v`, so `v` must outlive the result and stay unchanged
// until posix_spawn returns. The null at the end marks where the list stops.
std::vector<char*> c_args(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (auto& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

pid_t spawn(std::vector<std::string> argv, const fs::path& log,
            const std::map<std::string, std::string>& extra_env) {
  if (argv.empty()) throw std::invalid_argument("spawn: empty command");
  // posix_spawn, unlike posix_spawnp, does not search PATH, so a bare name is resolved first. A
  // name with a slash is used as given.
  if (argv[0].find('/') == std::string::npos) argv[0] = find_program(argv[0]);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv(*e);
    auto name = kv.substr(0, kv.find('='));
    // An inherited variable that extra_env also names is dropped, so the child gets one value for
    // it: with A=1 inherited and A=2 given, only A=2 is passed.
    if (!extra_env.count(name)) env.push_back(kv);
  }
  for (auto& [k, v] : extra_env) env.push_back(k + "=" + v);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // File actions run in the order they were added, so descriptor 1 is already the log when 2
  // becomes a copy of it.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);

  // Peers must not inherit a blocked signal mask or ignored signals from the test runner.
  const base::DefaultSignals signals;

  auto args = c_args(argv);
  auto envp = c_args(env);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], &fa, signals.attr(), args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawn returns its error number, so rc is used here and not errno.
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "spawn " + argv[0]);
  return pid;
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's inside `tmpl` itself, so afterwards the string holds the real folder
  // name.
  if (!mkdtemp(tmpl.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing; what cannot be removed stays behind
  // without a message.
  fs::remove_all(path_, ec);
}

void write_file(const fs::path& path, const std::string& text, fs::perms mode) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << text;
  }
  // Set after the write so that the result is exactly `mode`, whatever the umask, even for a file
  // that already existed.
  fs::permissions(path, mode);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, not an exception.
  s << in.rdbuf();
  return s.str();
}

RunResult run(const std::vector<std::string>& argv) {
  TempDir dir("tarnwick-run");
  auto log = dir / "out";
  RunResult r;
  pid_t pid = spawn(argv, log, {});
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after the child was reaped, so its own output is complete, and before `dir` goes out
  // of scope and deletes the log.
  r.output = read_file(log);
  return r;
}

Process::Process(std::vector<std::string> argv, fs::path log,
                 std::map<std::string, std::string> extra_env)
    : log_(std::move(log)) {
  pid_ = spawn(std::move(argv), log_, extra_env);
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), log_(std::move(other.log_)) {
  // With -1 here, the destructor of the moved-from object stops nothing.
  other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // The child held so far is stopped and reaped before its pid is overwritten, so an assignment
    // can block for the default grace period.
    stop();
    pid_ = other.pid_;
    log_ = std::move(other.log_);
    other.pid_ = -1;
  }
  return *this;
}

Process::~Process() { stop(); }

bool Process::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG makes this return 0 at once while the child lives. When it has ended, the same call
  // reaps it.
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    pid_ = -1;
    return false;
  }
  return r == 0;
}

void Process::stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return;
  // A stopped peer (tests SIGSTOP servers) must be continued to act on SIGTERM.
  kill(pid_, SIGCONT);
  kill(pid_, SIGTERM);
  auto deadline = Clock::now() + grace;
  int status = 0;
  while (Clock::now() < deadline) {
    pid_t r = waitpid(pid_, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so waiting out the grace period would
    // be pointless.
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string Process::log() const { return log_.empty() ? std::string() : read_file(log_); }

int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    throw std::system_error(errno, std::generic_category(), "bind");
  }
  socklen_t len = sizeof a;
  // Port 0 let the kernel choose a port, and this reads back which one. Nothing holds it after the
  // close, so callers should use it soon.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

bool wait_for_port(int port, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  // A timeout of zero returns false without a single try.
  while (Clock::now() < deadline) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    // Each try uses a new socket, because the state of one whose connect failed is unspecified.
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool wait_for_path(const fs::path& path, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    std::error_code ec;
    if (fs::exists(path, ec)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string find_program(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The fixed folders come last, so a match in PATH wins.
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream ss(path);
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty()) continue;
    fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return name;
}

std::set<pid_t> children_named(std::string_view prefix) {
  std::set<pid_t> out;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return out;
  while (dirent* t = ::readdir(tasks)) {
    if (t->d_name[0] == '.') continue;
    std::ifstream children(std::string("/proc/self/task/") + t->d_name + "/children");
    // The kernel lists children per thread, hence the walk over all tasks. It cuts comm to 15
    // characters, so a longer prefix matches nothing.
    for (pid_t pid; children >> pid;) {
      std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
      std::string name;
      std::getline(comm, name);
      if (name.starts_with(prefix)) out.insert(pid);
    }
  }
  ::closedir(tasks);
  return out;
}

}  // namespace tarnwick::testing
