// The engine's part of the output row: each text of the output bench's corpus (corpus.py) fed to
// a 160x50 terminal with a 10,000-line scrollback in 64 KiB pieces, line ends as a pty's output
// processing leaves them ("\n" becomes "\r\n"). Prints the CPU time of the best of a number of
// passes per text. With --before, another build of this program runs in the same turns and the
// ratio of the two is printed, so a change is measured against the tree before it under the same
// load. The whole program's rate is output_bench.sh's; this is the steadier figure for the engine.
//
//   tarnwick-output-engine [--passes N] [--turns N] [--before OTHER-BUILD] FILE...
//   tarnwick-output-engine --one FILE PASSES     (one turn: prints the best CPU time in ns)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "vt/engine/terminal.hpp"

using namespace tarnwick::vt::engine;

namespace {

uint64_t thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

bool read_text(const char* path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  const std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  out.clear();
  out.reserve(raw.size() + raw.size() / 16);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) out += '\r';
    out += raw[i];
  }
  return true;
}

// The best CPU time of `passes` passes over the text, after one pass that fills the scrollback
// (later passes then scroll a full one, as a long cat does).
uint64_t best_pass(const std::string& text, int passes) {
  constexpr size_t kPiece = 64 * 1024;
  std::unique_ptr<Terminal> t;
  if (Terminal::create(160, 50, t) != Status::ok) return 0;
  (void)t->set_scrollback_max_lines(10000);
  auto feed = [&] {
    for (size_t at = 0; at < text.size(); at += kPiece)
      t->write(text.data() + at, std::min(kPiece, text.size() - at));
  };
  feed();
  uint64_t best = UINT64_MAX;
  for (int i = 0; i < passes; ++i) {
    const uint64_t start = thread_cpu_ns();
    feed();
    best = std::min(best, thread_cpu_ns() - start);
  }
  return best;
}

// Runs a build's one-turn mode in a process of its own and reads its figure (0 when it gave none).
uint64_t one_turn(const std::string& program, const char* file, int passes) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const std::string n = std::to_string(passes);
    execl(program.c_str(), program.c_str(), "--one", file, n.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[64] = {};
  const ssize_t got = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return std::strtoull(buf, nullptr, 10);
}

int usage() {
  std::fprintf(stderr,
               "usage: tarnwick-output-engine [--passes N] [--turns N] [--before OTHER-BUILD] "
               "FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--one") == 0) {
    std::string text;
    if (!read_text(argv[2], text)) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(best_pass(text, std::atoi(argv[3]))));
    return 0;
  }
  int passes = 5, turns = 3;
  std::string before;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--passes" || a == "--turns" || a == "--before") && i + 1 < argc) {
      const char* v = argv[++i];
      if (a == "--passes") passes = std::max(1, std::atoi(v));
      if (a == "--turns") turns = std::max(1, std::atoi(v));
      if (a == "--before") before = v;
    } else if (a.rfind("--", 0) == 0) {
      return usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return usage();
  char path[4096];
  const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
  if (len <= 0) return 1;
  const std::string self(path, static_cast<size_t>(len));
  std::printf("engine CPU per text, 160x50, best of %d passes in each of %d turns\n", passes,
              turns);
  for (const char* file : files) {
    std::string text;
    if (!read_text(file, text)) {
      std::fprintf(stderr, "%s: cannot be read\n", file);
      return 1;
    }
    // Each turn runs this build in a new process and then the other one, so both meet the
    // same load; where a process lands moves its figure by as much as a change does, hence
    // several turns, each in processes of their own.
    uint64_t ours = UINT64_MAX, theirs = UINT64_MAX;
    for (int turn = 0; turn < turns; ++turn) {
      for (const std::string* program : {&self, static_cast<const std::string*>(&before)}) {
        if (program->empty()) continue;
        const uint64_t figure = one_turn(*program, file, passes);
        if (figure == 0) {
          std::fprintf(stderr, "%s: gave no figure\n", program->c_str());
          return 1;
        }
        (program == &self ? ours : theirs) = std::min(program == &self ? ours : theirs, figure);
      }
    }
    const double mb = double(text.size()) / 1e6;
    std::printf("%-40s %8.1f ms  %7.1f MB/s", file, ours / 1e6, mb / (ours / 1e9));
    if (!before.empty())
      std::printf("   before %8.1f ms   before/now = %.2fx", theirs / 1e6, double(theirs) / ours);
    std::printf("\n");
  }
  return 0;
}
