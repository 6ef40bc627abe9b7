// Copies one large file over SFTP on loopback, both ways, with this client and with OpenSSH's
// sftp in batch mode against the same sshd and the same file, the two taking turns; each row best
// of three with the machine's load, then the server's CPU time per copy for each client and our
// rate over OpenSSH's each way. The sshd it starts is stopped when it ends, fails or is
// interrupted.
//
//   tarnwick_sftp_bench                              1 GiB
//   TARNWICK_SFTP_BENCH_MIB=64 tarnwick_sftp_bench   a quick run
//   TARNWICK_SFTP_BENCH_CIPHER=aes256-gcm@openssh.com tarnwick_sftp_bench
//   TARNWICK_SFTP_BENCH_ONLY=download tarnwick_sftp_bench   our download alone, for a profiler
//   TARNWICK_SFTP_BENCH_ONLY=upload tarnwick_sftp_bench     our upload alone, likewise
//
// The server offers one cipher only (chacha20-poly1305 unless named), so both clients encrypt
// alike whatever their own preferences.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "../common/best_of.hpp"
#include "../common/login.hpp"
#include "ssh/attempt.hpp"
#include "ssh/sftp/sftp.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace sftp = tarnwick::ssh::sftp;
namespace bench = tarnwick::bench;
namespace fs = std::filesystem;

std::uint64_t file_bytes() {
  const char* mib = std::getenv("TARNWICK_SFTP_BENCH_MIB");
  return (mib ? std::strtoull(mib, nullptr, 10) : 1024) * 1024 * 1024;
}

constexpr std::size_t kBlock = 1 << 20;

std::string cipher() {
  const char* c = std::getenv("TARNWICK_SFTP_BENCH_CIPHER");
  std::string name = c && *c ? c : "chacha20-poly1305@openssh.com";
  // It becomes a line of the server's configuration: one cipher name, nothing else.
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '.' && ch != '@')
      throw std::runtime_error("not a cipher name: " + name);
  return name;
}

t::SshdOptions sshd_options() {
  t::SshdOptions o;
  o.config.push_back("Ciphers " + cipher());
  return o;
}

struct World {
  t::Sshd sshd{sshd_options()};
  t::TempDir dir{"tarnwick-sftp-bench"};
  fs::path source = dir / "source";
  std::optional<ssh::Connection> connection;
  std::optional<sftp::Sftp> session;

  World() {
    bench::Started::add(sshd.pid());
    // Incompressible content, written once and shared by every run.
    std::mt19937_64 gen(1);
    std::string block(kBlock, '\0');
    int fd = ::open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (std::uint64_t done = 0; done < file_bytes(); done += kBlock) {
      for (std::size_t i = 0; i < kBlock; i += 8) {
        auto v = gen();
        std::memcpy(block.data() + i, &v, 8);
      }
      if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
        throw std::runtime_error("cannot write the source file");
    }
    ::close(fd);

    connection = tarnwick::bench::log_in(sshd, dir.path());
    auto s = sftp::wait(sftp::open(*connection));
    if (!s) throw std::runtime_error("no sftp session: " + s.error().message);
    session = *s;
  }
  ~World() {
    session.reset();
    if (connection) connection->disconnect();
  }

  std::vector<std::string> sftp_args(const fs::path& batch) const {
    auto args = sshd.ssh_args();  // ssh -F /dev/null -i KEY -p PORT ... user@host
    args[0] = "sftp";
    for (auto& a : args)
      if (a == "-p") a = "-P";
    args.insert(args.begin() + 1, {"-q", "-b", batch.string()});
    return args;
  }
};

void same(const fs::path& a, const fs::path& b) {
  if (t::run({"cmp", "-s", a.string(), b.string()}).exit_code != 0)
    throw std::runtime_error("the copy differs from the source: " + b.string());
}

void upload_ours(World& w, const fs::path& target) {
  auto file = sftp::wait(w.session->open_write(target.string()));
  if (!file) throw std::runtime_error(file.error().message);
  int fd = ::open(w.source.c_str(), O_RDONLY | O_CLOEXEC);
  std::string block(kBlock, '\0');
  for (;;) {
    auto n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    auto ok = sftp::wait(file->write(block.substr(0, static_cast<std::size_t>(n))));
    if (!ok) throw std::runtime_error(ok.error().message);
  }
  ::close(fd);
  auto closed = sftp::wait(file->shutdown());
  if (!closed) throw std::runtime_error(closed.error().message);
}

void download_ours(World& w, const fs::path& target) {
  auto file = sftp::wait(w.session->open_read(w.source.string()));
  if (!file) throw std::runtime_error(file.error().message);
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  for (;;) {
    auto chunk = sftp::wait(file->read());
    if (!chunk) throw std::runtime_error(chunk.error().message);
    if (chunk->empty()) break;
    if (::write(fd, chunk->data(), chunk->size()) != static_cast<ssize_t>(chunk->size()))
      throw std::runtime_error("local write failed");
  }
  ::close(fd);
  (void)sftp::wait(file->shutdown());
}

void openssh(const World& w, const std::string& batch_line) {
  auto batch = w.dir / "batch";
  t::write_file(batch, batch_line);
  auto r = t::run(w.sftp_args(batch));
  if (r.exit_code != 0) throw std::runtime_error("sftp: " + r.output);
}

void ratio(const char* way, const bench::Best& ours, const bench::Best& theirs,
           const bench::Best& start) {
  double bare = theirs.seconds - start.seconds;
  std::printf("%s: ours / OpenSSH's sftp = %.2fx (%.2fx against its copy without its start)\n", way,
              theirs.seconds / ours.seconds, bare > 0 ? bare / ours.seconds : 0.0);
}

// A process's or thread's /proc stat: its name, and the fields after it, from the state (field
// 3) on. Empty when it is gone.
struct Stat {
  std::string name;
  std::vector<std::string> fields;
  long number(size_t field) const {  // field as proc(5) counts them, from 1
    return field >= 3 && field - 3 < fields.size() ? std::atol(fields[field - 3].c_str()) : 0;
  }
};
Stat read_stat(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  Stat out;
  // The name may hold spaces and parentheses: it ends at the last ')'.
  if (!std::getline(in, line)) return out;
  auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return out;
  out.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  for (std::string f; rest >> f;) out.fields.push_back(std::move(f));
  return out;
}
constexpr size_t kPpid = 4, kUtime = 14, kStime = 15, kCutime = 16, kCstime = 17;

double seconds_of(long ticks) { return static_cast<double>(ticks) / ::sysconf(_SC_CLK_TCK); }

// CPU time so far of the processes under the server's listener (the sessions it forked): what
// a copy costs the server, which bounds an upload on loopback.
double server_cpu_seconds(pid_t listener) {
  long ticks = 0;
  for (const auto& proc : fs::directory_iterator("/proc")) {
    const Stat st = read_stat(proc.path() / "stat");
    if (st.fields.empty()) continue;
    // The sessions are children of the listener, their commands grandchildren.
    const long ppid = st.number(kPpid);
    const bool ours =
        ppid == listener ||
        read_stat(fs::path("/proc") / std::to_string(ppid) / "stat").number(kPpid) == listener;
    if (ours) ticks += st.number(kUtime) + st.number(kStime);
  }
  return seconds_of(ticks);
}

// The server's CPU time so far: its live sessions and the ones that ended, whose time the
// listener took in when it reaped them.
double server_total_cpu_seconds(pid_t listener) {
  const Stat st = read_stat(fs::path("/proc") / std::to_string(listener) / "stat");
  return seconds_of(st.number(kCutime) + st.number(kCstime)) + server_cpu_seconds(listener);
}

// Ours and OpenSSH's copy take turns, three of each, so a change of the machine's load meets
// both alike; each is the best of its three. The turns' own ratios (against OpenSSH's copy
// without `start`) show how far one run can stray. Beside them, the least CPU time the server
// spent on one copy for each client: where both clients meet the server's bound, that is what
// sets the pace.
struct Turns {
  bench::Best ours, theirs;
  std::string ratios;
  double server_ours = 1e300, server_theirs = 1e300;
};
Turns take_turns(const std::function<void()>& clear, const std::function<void()>& ours,
                 const std::function<void()>& theirs, const std::function<void()>& check,
                 double start, pid_t listener) {
  Turns t;
  auto server_cost = [listener](const std::function<void()>& run, double& least) {
    double before = server_total_cpu_seconds(listener);
    run();
    // OpenSSH's session ends with its copy; its time counts once the listener has reaped it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    least = std::min(least, server_total_cpu_seconds(listener) - before);
  };
  for (int i = 0; i < 3; ++i) {
    bench::Best a, b;
    server_cost([&] { a = bench::best_of(1, clear, ours, check); }, t.server_ours);
    server_cost([&] { b = bench::best_of(1, clear, theirs, check); }, t.server_theirs);
    if (a.seconds < t.ours.seconds) t.ours = a;
    if (b.seconds < t.theirs.seconds) t.theirs = b;
    char one[32];
    std::snprintf(one, sizeof one, "%s%.2fx", i ? ", " : "", (b.seconds - start) / a.seconds);
    t.ratios += one;
  }
  return t;
}

// CPU time so far of this process's SSH threads (named "tarnwick-ssh"), user and system: the
// client's own work, without the local disk writes of the main thread.
double ssh_cpu_seconds() {
  long ticks = 0;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    const Stat st = read_stat(task.path() / "stat");
    if (st.name == "tarnwick-ssh") ticks += st.number(kUtime) + st.number(kStime);
  }
  return seconds_of(ticks);
}

// One way of our copy alone, three times: what a profiler attached to the run should see.
// Beside the wall time it prints the least CPU time the SSH threads spent on one copy, which a
// loaded machine disturbs less when comparing two builds.
void one_way_only(World& w, bool upload) {
  auto copy = w.dir / (upload ? "up" : "down");
  double least_cpu = 1e300, least_server = 1e300;
  auto best = bench::best_of(
      3, [&] { fs::remove(copy); },
      [&] {
        double before = ssh_cpu_seconds(), server_before = server_cpu_seconds(w.sshd.pid());
        if (upload)
          upload_ours(w, copy);
        else
          download_ours(w, copy);
        least_cpu = std::min(least_cpu, ssh_cpu_seconds() - before);
        least_server = std::min(least_server, server_cpu_seconds(w.sshd.pid()) - server_before);
      },
      [&] { same(w.source, copy); });
  bench::print_row(upload ? "upload, ours" : "download, ours", best,
                   static_cast<double>(file_bytes()));
  std::printf("CPU time of the SSH threads for one copy, least of 3: %.2f s\n", least_cpu);
  std::printf("CPU time of the server's session processes for one copy, least of 3: %.2f s\n",
              least_server);
  fs::remove(copy);
}

}  // namespace

int main() {
  try {
    World w;
    const char* only = std::getenv("TARNWICK_SFTP_BENCH_ONLY");
    if (only && (std::string_view(only) == "download" || std::string_view(only) == "upload")) {
      one_way_only(w, std::string_view(only) == "upload");
      return 0;
    }
    const double bytes = static_cast<double>(file_bytes());
    auto up_file = w.dir / "up", down_file = w.dir / "down";
    auto clear = [&] {
      fs::remove(up_file);
      fs::remove(down_file);
    };
    auto src = w.source.string();
    std::printf("one %llu MiB file on loopback, %u cores, cipher %s both ways\n\n",
                static_cast<unsigned long long>(file_bytes() >> 20),
                std::thread::hardware_concurrency(), cipher().c_str());
    std::printf("| copy | best of 3 | rate | load (1, 5, 15 min) at the best run |\n");
    std::printf("|---|---|---|---|\n");
    // OpenSSH's figures include starting sftp, connecting and logging in; this row is that
    // alone (our session is opened before the timing).
    auto start = bench::best_of(3, {}, [&] { openssh(w, ""); });
    bench::print_row("OpenSSH's start alone", start, 0);
    auto up = take_turns(
        clear, [&] { upload_ours(w, up_file); },
        [&] { openssh(w, "put " + src + " " + up_file.string() + "\n"); },
        [&] { same(w.source, up_file); }, start.seconds, w.sshd.pid());
    bench::print_row("upload, ours", up.ours, bytes);
    bench::print_row("upload, OpenSSH's sftp", up.theirs, bytes);
    auto down = take_turns(
        clear, [&] { download_ours(w, down_file); },
        [&] { openssh(w, "get " + src + " " + down_file.string() + "\n"); },
        [&] { same(w.source, down_file); }, start.seconds, w.sshd.pid());
    bench::print_row("download, ours", down.ours, bytes);
    bench::print_row("download, OpenSSH's sftp", down.theirs, bytes);
    clear();
    std::printf("\n");
    std::printf("each turn, ours / OpenSSH's copy without its start: upload %s; download %s\n",
                up.ratios.c_str(), down.ratios.c_str());
    std::printf(
        "the server's CPU time for one copy, least of 3, ours / OpenSSH's (with its login): "
        "upload %.2f s / %.2f s; download %.2f s / %.2f s\n",
        up.server_ours, up.server_theirs, down.server_ours, down.server_theirs);
    ratio("upload", up.ours, up.theirs, start);
    ratio("download", down.ours, down.theirs, start);
  } catch (const std::exception& e) {
    // The world's destructors have stopped sshd (by pid) by the time this prints.
    std::fprintf(stderr, "sftp bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
