// Whole processes on a redraw stream: tarnwick-vtdump against tarnwick-vterm-dump (libvterm),
// each reading the same file once and printing the final screen. The stream is what a
// full-screen program sends while it redraws: a cursor move to a random cell, a colour with
// one parameter, a word of 1 to 10 letters, and now and then an erase to the end of the line.
// Both screens must come out the same; then each program runs three times, the two taking turns,
// and the best wall time counts, with its user and system time and the machine's load.
//
//   tarnwick_redraw_process                          16 MiB of updates, 160x50
//   TARNWICK_REDRAW_MIB=64 tarnwick_redraw_process
//   TARNWICK_VTDUMP_BEFORE=/path/to/an/older/tarnwick-vtdump tarnwick_redraw_process

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../common/best_of.hpp"

namespace {

constexpr int kCols = 160, kRows = 50;

std::string redraw_stream(std::size_t bytes) {
  std::string s;
  s.reserve(bytes + 64);
  std::mt19937 rng(59);
  while (s.size() < bytes) {
    s +=
        "\x1b[" + std::to_string(1 + rng() % kRows) + ";" + std::to_string(1 + rng() % kCols) + "H";
    // One parameter: a foreground, a background, bold or back to the default.
    switch (rng() % 4) {
      case 0: s += "\x1b[" + std::to_string(30 + rng() % 8) + "m"; break;
      case 1: s += "\x1b[" + std::to_string(40 + rng() % 8) + "m"; break;
      case 2: s += "\x1b[1m"; break;
      default: s += "\x1b[0m"; break;
    }
    auto letters = 1 + rng() % 10;
    for (unsigned i = 0; i < letters; ++i) s.push_back(static_cast<char>('a' + rng() % 26));
    if (rng() % 8 == 0) s += "\x1b[K";
  }
  return s + "\x1b[0m";
}

struct Run {
  double wall = 0, user = 0, sys = 0;
};

// Runs `argv` with its output into `out`; its wall, user and system time.
Run run(const std::vector<std::string>& argv, const std::string& out) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(127);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage use{};
  if (::wait4(pid, &status, 0, &use) != pid) throw std::runtime_error("wait4 failed");
  Run r;
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  r.user = secs(use.ru_utime);
  r.sys = secs(use.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return r;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Best {
  Run run;
  std::string load;
};

// Three runs of each program taking turns, so that all meet the same load; the best wall time of
// each counts, with that run's user and system time.
std::vector<Best> best_of_three(const std::vector<std::vector<std::string>>& programs,
                                const std::vector<std::string>& outs) {
  std::vector<Best> best(programs.size());
  for (auto& b : best) b.run.wall = 1e300;
  for (int i = 0; i < 3; ++i)
    for (std::size_t k = 0; k < programs.size(); ++k) {
      auto r = run(programs[k], outs[k]);
      if (r.wall < best[k].run.wall) best[k] = {r, tarnwick::bench::load()};
    }
  return best;
}

void ratio(const char* what, const Run& ours, const Run& theirs) {
  std::printf("%s = %.2fx whole process (user time %.2fx, user and system %.2fx)\n", what,
              theirs.wall / ours.wall, theirs.user / ours.user,
              (theirs.user + theirs.sys) / (ours.user + ours.sys));
}

void row(const char* name, const Best& b) {
  std::printf("| %s | %.3f s | %.3f s | %.3f s | %s |\n", name, b.run.wall, b.run.user, b.run.sys,
              b.load.c_str());
}

}  // namespace

int main() {
  try {
    const char* mib = std::getenv("TARNWICK_REDRAW_MIB");
    std::size_t bytes = (mib ? std::strtoull(mib, nullptr, 10) : 16) << 20;
    char dir_template[] = "/tmp/tarnwick-redraw-XXXXXX";
    if (!::mkdtemp(dir_template)) throw std::runtime_error("cannot make a temporary folder");
    std::string dir = dir_template, input = dir + "/stream", ours_out = dir + "/ours",
                theirs_out = dir + "/theirs";
    {
      auto s = redraw_stream(bytes);
      std::ofstream(input, std::ios::binary)
          .write(s.data(), static_cast<std::streamsize>(s.size()));
    }
    auto size = [](int n) { return std::to_string(n); };
    std::vector<std::string> ours{TARNWICK_VTDUMP, size(kCols), size(kRows), input};
    std::vector<std::string> theirs{TARNWICK_VTERM_DUMP, size(kCols), size(kRows), input};

    // TARNWICK_VTDUMP_BEFORE names another build of tarnwick-vtdump (say, of the tree before a
    // change) to run in the same turns.
    const char* before = std::getenv("TARNWICK_VTDUMP_BEFORE");
    std::vector<std::vector<std::string>> programs{ours, theirs};
    std::vector<std::string> outs{ours_out, theirs_out};
    const std::string before_out = dir + "/before";
    if (before) {
      programs.push_back({before, size(kCols), size(kRows), input});
      outs.push_back(before_out);
    }
    bool same = true;
    for (std::size_t k = 0; k < programs.size(); ++k) {
      run(programs[k], outs[k]);
      same = same && read_file(outs[k]) == read_file(ours_out);
    }

    std::printf("redraw stream of %zu MiB, %dx%d, whole processes, best of 3\n\n", bytes >> 20,
                kCols, kRows);
    std::printf("| program | wall | user | system | load (1, 5, 15 min) at the best run |\n");
    std::printf("|---|---|---|---|---|\n");
    const auto best = best_of_three(programs, outs);
    row("tarnwick-vtdump", best[0]);
    row("libvterm", best[1]);
    if (before) row("tarnwick-vtdump before", best[2]);
    std::printf("\n");
    ratio("tarnwick-vtdump / libvterm", best[0].run, best[1].run);
    if (before) {
      ratio("before / libvterm", best[2].run, best[1].run);
      ratio("tarnwick-vtdump / before", best[0].run, best[2].run);
    }
    ::unlink(before_out.c_str());
    for (auto* f : {&input, &ours_out, &theirs_out}) ::unlink(f->c_str());
    ::rmdir(dir.c_str());
    if (!same) {
      std::fprintf(stderr, "redraw bench: the final screens differ\n");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "redraw bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
