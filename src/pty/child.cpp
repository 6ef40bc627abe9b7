/*
 * Starts a program on the slave end of a terminal with fork and execve, and tells the caller
 * whether it got running. start() lays out the strings and pointer arrays, then forks; the child
 * goes through run_child(), which either becomes the program or sends a Report through a
 * close-on-exec pipe and exits. The parent waits on that pipe: end of file means execve succeeded,
 * a whole Report names the step that failed.
 */
#include "pty/child.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/child_limits.hpp"

extern char** environ;

namespace tarnwick::pty::detail {

namespace {

// Crosses the pipe as raw bytes; it is far smaller than PIPE_BUF, so one write arrives whole.
struct Report {
  Failed::Stage stage;
  int error;
};

// Everything the child needs, laid out before the fork: after it only async-signal-safe calls
// are allowed, since another thread may have held the allocator's lock at the moment of fork.
struct Prepared {
  std::vector<std::string> candidates;  // full paths to try, in PATH order
  std::vector<char*> argv;
  std::vector<char*> sh_argv;  // "/bin/sh", <candidate>, args...: for scripts without #!
  std::vector<char*> envp;
  const char* dir = nullptr;
  int max_fd = 1024;
};

// Looks in the environment the child will get, not in ours.
std::string path_of(const std::vector<std::string>& envp) {
  for (const auto& e : envp)
    if (e.rfind("PATH=", 0) == 0) return e.substr(5);
  return "/usr/local/bin:/usr/bin:/bin";
}

// A program with a slash is taken as it stands. Otherwise each PATH entry gives one path, an empty
// entry meaning the current folder: "ls" with "/bin::/opt" gives /bin/ls, ./ls and /opt/ls.
// Relative paths are resolved after run_child() has changed folder.
std::vector<std::string> candidates(const std::string& program, const std::string& path) {
  if (program.find('/') != std::string::npos) return {program};
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t colon = path.find(':', start);
    std::string dir = path.substr(start, colon == std::string::npos ? colon : colon - start);
    out.push_back((dir.empty() ? std::string(".") : dir) + "/" + program);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

// _exit skips the exit handlers and stdio buffers copied from the parent, which must not run or be
// flushed twice.
[[noreturn]] void fail(int report_fd, Failed::Stage stage, int error) {
  Report r{stage, error};
  ssize_t ignored = ::write(report_fd, &r, sizeof r);
  (void)ignored;
  _exit(127);
}

// Where close_range is not available, descriptors are closed one by one up to max_fd.
void close_from(int first, int max_fd) {
  if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0) == 0) return;
  for (int fd = first; fd < max_fd; ++fd) ::close(fd);
}

[[noreturn]] void run_child(const Prepared& p, int slave, int report_fd) {
  // Handlers first, so no handler of ours can run in the child once signals are unblocked.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  // Ignored signals would outlast execve, so they too go back to the default; the refusal for
  // SIGKILL and SIGSTOP does not matter.
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The program keeps core files off for itself; the shell gets the limit it started with.
  base::child_limits::restore_in_child();

  if (::setsid() < 0) fail(report_fd, Failed::Stage::Terminal, errno);
  // Lift both descriptors clear of 0..3 before the standard streams are laid over them.
  int s = ::fcntl(slave, F_DUPFD, 10);
  int r = ::fcntl(report_fd, F_DUPFD_CLOEXEC, 10);
  if (s < 0 || r < 0) fail(report_fd, Failed::Stage::Terminal, errno);
  report_fd = r;
  for (int fd = 0; fd < 3; ++fd)
    if (::dup2(s, fd) < 0) fail(report_fd, Failed::Stage::Terminal, errno);
  // dup2 left 0 to 2 open across execve; this one must close there, as that is how start() learns
  // of success.
  if (::dup3(r, 3, O_CLOEXEC) < 0) fail(report_fd, Failed::Stage::Terminal, errno);
  report_fd = 3;
  close_from(4, p.max_fd);
  // Only a session leader without a terminal can take one, hence after setsid.
  if (::ioctl(0, TIOCSCTTY, 0) < 0) fail(report_fd, Failed::Stage::Terminal, errno);

  if (p.dir && ::chdir(p.dir) < 0) fail(report_fd, Failed::Stage::Folder, errno);

  int error = ENOENT;
  bool denied = false;
  for (const auto& c : p.candidates) {
    ::execve(c.c_str(), p.argv.data(), p.envp.data());
    error = errno;
    if (error == ENOEXEC) {
      char** sh = const_cast<char**>(p.sh_argv.data());
      // start() left this slot empty, so the candidate goes in without allocating.
      sh[1] = const_cast<char*>(c.c_str());
      ::execve("/bin/sh", sh, p.envp.data());
      error = errno;
    }
    if (error == EACCES) {
      denied = true;
      continue;
    }
    if (error == ENOENT || error == ENOTDIR || error == ESTALE || error == ENODEV ||
        error == ETIMEDOUT || error == ELOOP || error == ENAMETOOLONG)
      continue;
    break;
  }
  // A refused candidate outweighs later misses: EACCES and then ENOENT is reported as EACCES, not
  // as a missing program.
  if (denied && (error == ENOENT || error == ENOTDIR)) error = EACCES;
  fail(report_fd, Failed::Stage::Exec, error);
}

}  // namespace

std::vector<std::string> environment(const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
  for (const auto& [name, value] : env) {
    std::string prefix = name + "=";
    // Dropping earlier entries of the same name leaves one: A=1 and then A=2 yields only A=2.
    std::erase_if(out, [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    out.push_back(prefix + value);
  }
  return out;
}

// plan.argv must not be empty. The pointers in p borrow the plan's strings.
std::variant<Started, Failed> start(const Plan& plan) {
  Prepared p;
  p.candidates = candidates(plan.argv.front(), path_of(plan.envp));
  for (const auto& a : plan.argv) p.argv.push_back(const_cast<char*>(a.c_str()));
  p.argv.push_back(nullptr);
  p.sh_argv.push_back(const_cast<char*>("/bin/sh"));
  p.sh_argv.push_back(nullptr);
  for (size_t i = 1; i < plan.argv.size(); ++i)
    p.sh_argv.push_back(const_cast<char*>(plan.argv[i].c_str()));
  p.sh_argv.push_back(nullptr);
  for (const auto& e : plan.envp) p.envp.push_back(const_cast<char*>(e.c_str()));
  p.envp.push_back(nullptr);
  if (plan.dir) p.dir = plan.dir->c_str();
  struct rlimit lim;
  if (::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
    p.max_fd = static_cast<int>(std::min<rlim_t>(lim.rlim_cur, 1 << 20));

  int report[2];
  if (::pipe2(report, O_CLOEXEC) < 0) return Failed{Failed::Stage::Fork, errno};

  // Signals stay blocked across the fork so the child never runs one of our handlers.
  sigset_t all, old;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    run_child(p, plan.slave, report[1]);
  }
  // Saved before the calls below can overwrite errno.
  int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    return Failed{Failed::Stage::Fork, fork_error};
  }

  Report r{};
  ssize_t n;
  // Our own write end is closed by now; otherwise end of file would never come.
  do {
    n = ::read(report[0], &r, sizeof r);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof r)) {
    int status;
    // A child that reported failure is reaped here, so no zombie stays behind.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Failed{r.stage, r.error};
  }
  return Started{pid};
}

}  // namespace tarnwick::pty::detail
