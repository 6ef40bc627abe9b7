// What the system monitor's script costs the server: 30 samples a second apart on loopback,
// with 1,000 extra sleeping processes on the machine, under dash and under BusyBox's applets
// alone. The cost of a sample is the CPU time of the `sh -s` process and the children it
// reaped, read from /proc between the first and the last sample; it is set against the CPU
// time of one `top -b -n 1` on the same machine, which reads the same process table. The
// sshd and the sleepers it starts are stopped when it ends, fails or is interrupted.
//
//   tarnwick_sysinfo_bench
//   TARNWICK_SYSINFO_BENCH_SAMPLES=10 tarnwick_sysinfo_bench   a quick run

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/best_of.hpp"
#include "session/sysinfo/reader.hpp"
#include "session/sysinfo/script.hpp"
#include "ssh/attempt.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace sysinfo = tarnwick::session::sysinfo;
namespace bench = tarnwick::bench;
namespace fs = std::filesystem;

constexpr int kSleepers = 1000;

std::size_t samples_wanted() {
  const char* n = std::getenv("TARNWICK_SYSINFO_BENCH_SAMPLES");
  return std::max<std::size_t>(2, n ? std::strtoull(n, nullptr, 10) : 30);
}

// `group`: the process group to join (0: its own).
pid_t spawn(const std::vector<std::string>& argv, pid_t group = -1) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (group >= 0) ::setpgid(0, group);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

struct Sleepers {
  std::vector<pid_t> pids;
  // One process group, so an interrupted run stops them all with one signal.
  Sleepers() {
    for (int i = 0; i < kSleepers; ++i) {
      pids.push_back(spawn({"sleep", "3600"}, pids.empty() ? 0 : pids.front()));
      if (pids.size() == 1) bench::Started::add(-pids.front());
    }
  }
  ~Sleepers() {
    for (pid_t p : pids) ::kill(p, SIGKILL);
    for (pid_t p : pids) ::waitpid(p, nullptr, 0);
    bench::Started::remove(-pids.front());
  }
};

// CPU seconds of one `top -b -n 1`, the median of five.
double top_seconds() {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    const pid_t pid = spawn({"top", "-b", "-n", "1"});
    int status = 0;
    rusage use{};
    if (::wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("top -b -n 1 failed");
    runs.push_back(double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                   double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The process's own and its reaped children's CPU time, in clock ticks.
std::uint64_t ticks_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) throw std::runtime_error("the script's process is gone");
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> f;
  for (std::string w; rest >> w;) f.push_back(w);
  // After the name: state is field 3, utime 14, stime 15, cutime 16, cstime 17.
  std::uint64_t sum = 0;
  for (int k = 14; k <= 17; ++k) sum += std::stoull(f.at(std::size_t(k - 3)));
  return sum;
}

struct Result {
  double cpu_per_sample = 0;  // seconds
  double bytes_per_sample = 0;
};

Result measure(const std::string& shell) {
  t::TempDir tools{"tarnwick-sysinfo-bench"};
  std::string path = tools.path().string();
  if (shell == "busybox") {
    if (t::run({"busybox", "--install", "-s", path}).exit_code != 0)
      throw std::runtime_error("busybox --install failed");
  } else {
    fs::create_symlink(t::find_program(shell), tools / "sh");
    path += ":/usr/local/bin:/usr/bin:/bin";
  }
  t::Sshd sshd(t::SshdOptions{.path = path});
  bench::Started::add(sshd.pid());
  t::TempDir dir{"tarnwick-sysinfo-bench-kh"};
  t::write_file(dir / "known_hosts", sshd.known_hosts_line() + "\n");
  auto rx =
      ssh::open_via(ssh::Target{"127.0.0.1", sshd.user(), static_cast<std::uint16_t>(sshd.port())},
                    ssh::auth_data::Key{ssh::key_source::File{sshd.client_key()}, std::nullopt},
                    ssh::KnownHosts{dir / "known_hosts", std::nullopt}, ssh::via::Direct{});
  std::optional<ssh::Connection> connection;
  while (!connection) {
    auto ev = rx.pop_for(std::chrono::seconds(60));
    if (!ev) throw std::runtime_error("no connection");
    if (auto* c = std::get_if<ssh::connect_event::Connected>(&*ev)) connection = c->connection;
    if (std::get_if<ssh::connect_event::Failed>(&*ev)) throw std::runtime_error("login failed");
  }
  // The script's shell tells its pid first, on the error output, then becomes `sh -s`.
  const auto input = sysinfo::script(1);
  auto events =
      connection->exec_with_input("sh -c 'echo $$ >&2; exec sh -s'", {input.begin(), input.end()});
  sysinfo::Reader reader;
  std::string err;
  pid_t pid = 0;
  std::size_t samples = 0, bytes = 0;
  std::uint64_t ticks_first = 0;
  const auto wanted = samples_wanted();
  while (samples < wanted) {
    auto e = events.pop_for(std::chrono::seconds(30));
    if (!e) throw std::runtime_error("the script stopped answering: " + err);
    if (auto* o = std::get_if<ssh::exec_event::Stderr>(&*e)) {
      err.append(o->bytes.begin(), o->bytes.end());
      if (!pid && err.find('\n') != std::string::npos) pid = std::stoi(err);
    } else if (auto* o = std::get_if<ssh::exec_event::Stdout>(&*e)) {
      if (samples >= 1) bytes += o->bytes.size();
      for (auto& ev :
           reader.feed({reinterpret_cast<const char*>(o->bytes.data()), o->bytes.size()})) {
        if (!std::holds_alternative<sysinfo::Sample>(ev)) continue;
        if (++samples == 1) ticks_first = ticks_of(pid);
      }
    } else {
      throw std::runtime_error("the script ended: " + err);
    }
  }
  const auto ticks = ticks_of(pid) - ticks_first;
  connection->disconnect();
  sshd.stop_all();
  bench::Started::remove(sshd.pid());
  const double tick = double(::sysconf(_SC_CLK_TCK));
  return {double(ticks) / tick / double(wanted - 1), double(bytes) / double(wanted - 1)};
}

}  // namespace

int main() {
  try {
    Sleepers sleepers;
    std::printf("%zu samples a second apart, %d extra sleeping processes, load %s\n\n",
                samples_wanted(), kSleepers, bench::load().c_str());
    const double top = top_seconds();
    std::printf("| shell | CPU per sample | bytes per sample | one top -b -n 1 | ratio |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const char* shell : {"dash", "busybox"}) {
      const auto r = measure(shell);
      std::printf("| %s | %.1f ms | %.0f | %.1f ms | %.2f |\n", shell, r.cpu_per_sample * 1e3,
                  r.bytes_per_sample, top * 1e3, r.cpu_per_sample / top);
      std::fflush(stdout);
    }
    std::printf("\nload at the end %s\n", bench::load().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sysinfo bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
