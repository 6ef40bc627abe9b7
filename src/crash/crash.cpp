#include "crash/crash.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace tarnwick::crash {
namespace {

constexpr std::size_t ALT_STACK_BYTES = 65536;
constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Prepared once by install; the handler only reads them.
char* g_path = nullptr;
char* g_header = nullptr;
std::size_t g_header_len = 0;
std::atomic<bool> g_state_set{false};
std::atomic<bool> g_handled{false};
std::atomic<bool> g_entered{false};

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void handler(int sig, siginfo_t* info, void*) {
  if (g_handled.load()) return;
  if (g_entered.exchange(true)) return;
  if (!g_state_set.load()) return;
  int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  write_all(fd, g_header, g_header_len);
  buf::Line line;
  line.write("Native crash: ");
  line.write(signal_text(sig));
  line.write("\n");
  write_all(fd, line.view().data(), line.view().size());
  if (info && (sig == SIGBUS || sig == SIGSEGV)) {
    line.clear();
    line.write("Address: ");
    line.write_hex(reinterpret_cast<unsigned long>(info->si_addr));
    line.write("\n");
    write_all(fd, line.view().data(), line.view().size());
  }
  ::close(fd);
  // SA_RESETHAND has restored the default action: a fault repeats and an abort goes on to end
  // the process by the same signal. A signal sent by kill or raise would be lost on return, so
  // it is sent again.
  if (info && info->si_code <= 0) raise(sig);
}

// The handler's stack, for the thread that installs: it lives as long as the process, since a
// handler may be running on it at any time, so it is not taken from the heap.
alignas(64) char g_alt_stack[ALT_STACK_BYTES];

void alt_stack_for_this_thread() {
  void* mem = g_alt_stack;
  stack_t ss{};
  ss.ss_sp = mem;
  ss.ss_size = ALT_STACK_BYTES;
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
}

}  // namespace

std::string_view signal_text(int signal) {
  switch (signal) {
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    default: return "signal";
  }
}

bool install(std::string_view report_path, std::string_view header) {
  if (report_path.find('\0') != std::string_view::npos) return false;
  if (g_state_set.load()) return false;
  char* path = static_cast<char*>(std::malloc(report_path.size() + 1));
  char* head = static_cast<char*>(std::malloc(header.size() + 1));
  if (!path || !head) {
    std::free(path);
    std::free(head);
    return false;
  }
  std::memcpy(path, report_path.data(), report_path.size());
  path[report_path.size()] = '\0';
  std::memcpy(head, header.data(), header.size());
  g_path = path;
  g_header = head;
  g_header_len = header.size();
  g_state_set.store(true);

  alt_stack_for_this_thread();
  bool all = true;
  for (int sig : SIGNALS) {
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    if (sigaction(sig, &sa, nullptr) != 0) all = false;
  }
  return all;
}

void mark_handled() { g_handled.exchange(true); }

void prepare_thread() {
  // Freed when the thread ends, after the stack is switched off: threads come and go (workers,
  // listeners) and each would otherwise leave its 64 KiB behind.
  struct Owned {
    void* mem = nullptr;
    ~Owned() {
      if (!mem) return;
      stack_t ss{};
      ss.ss_flags = SS_DISABLE;
      sigaltstack(&ss, nullptr);
      std::free(mem);
    }
  };
  thread_local Owned owned;
  if (owned.mem) return;
  owned.mem = std::calloc(1, ALT_STACK_BYTES);
  if (!owned.mem) return;
  stack_t ss{};
  ss.ss_sp = owned.mem;
  ss.ss_size = ALT_STACK_BYTES;
  sigaltstack(&ss, nullptr);
}

void crash_for_test() {
  volatile char* null = nullptr;
  *null = 1;
  std::abort();
}

namespace buf {

void Line::write(std::string_view text) {
  std::size_t room = CAPACITY - len_;
  std::size_t n = text.size() <= room ? text.size() : room;
  if (n < text.size()) {
    // Do not leave half a UTF-8 character: back up over continuation bytes.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  for (std::size_t i = 0; i < n; ++i) data_[len_ + i] = text[i];
  len_ += n;
}

void Line::write_hex(unsigned long value) {
  char digits[2 + sizeof(unsigned long) * 2];
  std::size_t n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value);
  char out[sizeof digits + 2] = {'0', 'x'};
  for (std::size_t i = 0; i < n; ++i) out[2 + i] = digits[n - 1 - i];
  write(std::string_view(out, n + 2));
}

}  // namespace buf
}  // namespace tarnwick::crash
