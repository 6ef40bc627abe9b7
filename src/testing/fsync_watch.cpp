/*
 * Runs the work in a forked child under ptrace and records the path behind each fsync and
 * fdatasync as the child enters it. The child stops itself before the work, which gives the parent
 * time to set its options; from then on the parent resumes it from one system call stop to the
 * next. The loop ends when the child exits, dies of a signal or is killed at a chosen path.
 */
#include "testing/fsync_watch.hpp"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace tarnwick::testing {

bool fsync_watch_supported() {
#if defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

FsyncWatch watch_fsyncs(const std::function<void()>& work,
                        const std::function<bool(const std::filesystem::path&)>& kill_at) {
  FsyncWatch out;
#if defined(__x86_64__)
  const pid_t pid = ::fork();
  if (pid < 0) return out;
  if (pid == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    work();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return out;
  // TRACESYSGOOD sets bit 0x80 in system call stops, which tells them from a real SIGTRAP;
  // EXITKILL takes the child down if the tracer dies.
  if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return out;
  }
  out.traced = true;
  bool entering = true;
  int pass = 0;  // a signal the child got, handed on
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
    pass = 0;
    if (::waitpid(pid, &status, 0) != pid) return out;
    if (WIFEXITED(status)) {
      out.exit_status = WEXITSTATUS(status);
      return out;
    }
    if (WIFSIGNALED(status)) return out;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);
      continue;
    }
    // A call stops the child twice, on entry and on return, so the flag must flip at every such
    // stop, before any `continue` below.
    const bool entry = entering;
    entering = !entering;
    if (!entry) continue;
    user_regs_struct regs{};
    if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) continue;
    if (regs.orig_rax != SYS_fsync && regs.orig_rax != SYS_fdatasync) continue;
    std::error_code ec;
    // The child is held at the entry, so the descriptor in rdi still names the file about to be
    // flushed.
    const auto path = std::filesystem::read_symlink(
        "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(regs.rdi), ec);
    if (ec) continue;
    out.flushed.push_back(path);
    if (kill_at && kill_at(path)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      out.killed = true;
      return out;
    }
  }
#else
  (void)work;
  (void)kill_at;
  return out;
#endif
}

}  // namespace tarnwick::testing
