// Copies one large file over SFTP on loopback, both ways, with this client and with OpenSSH's
// sftp in batch mode against the same sshd and the same file.
//
//   tarnwick_sftp_bench                              1 GiB
//   TARNWICK_SFTP_BENCH_MIB=64 tarnwick_sftp_bench   a quick run

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

#include "ssh/attempt.hpp"
#include "ssh/sftp/sftp.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace sftp = tarnwick::ssh::sftp;
namespace fs = std::filesystem;

std::uint64_t file_bytes() {
  const char* mib = std::getenv("TARNWICK_SFTP_BENCH_MIB");
  return (mib ? std::strtoull(mib, nullptr, 10) : 1024) * 1024 * 1024;
}

constexpr std::size_t kBlock = 1 << 20;

struct World {
  t::Sshd sshd;
  t::TempDir dir{"tarnwick-sftp-bench"};
  fs::path source = dir / "source";
  std::optional<ssh::Connection> connection;
  std::optional<sftp::Sftp> session;

  World() {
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

    t::write_file(dir / "known_hosts", sshd.known_hosts_line() + "\n");
    auto rx = ssh::open_via(
        ssh::Target{"127.0.0.1", sshd.user(), static_cast<std::uint16_t>(sshd.port())},
        ssh::auth_data::Key{ssh::key_source::File{sshd.client_key()}, std::nullopt},
        ssh::KnownHosts{dir / "known_hosts", std::nullopt}, ssh::via::Direct{});
    for (;;) {
      auto ev = rx.pop_for(std::chrono::seconds(30));
      if (!ev) throw std::runtime_error("no connection");
      if (auto* c = std::get_if<ssh::connect_event::Connected>(&*ev)) {
        connection = c->connection;
        break;
      }
      if (std::get_if<ssh::connect_event::Failed>(&*ev)) throw std::runtime_error("login failed");
    }
    auto s = sftp::wait(sftp::open(*connection));
    if (!s) throw std::runtime_error("no sftp session: " + s.error().message);
    session = *s;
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

World& world() {
  static World* w = new World();
  return *w;
}

void same_or_fail(benchmark::State& state, const fs::path& a, const fs::path& b) {
  auto r = t::run({"cmp", "-s", a.string(), b.string()});
  if (r.exit_code != 0) state.SkipWithError("the copy differs from the source");
}

void upload_ours(benchmark::State& state) {
  auto& w = world();
  auto target = w.dir / "up-ours";
  for (auto _ : state) {
    auto file = sftp::wait(w.session->open_write(target.string()));
    if (!file) return state.SkipWithError(file.error().message.c_str());
    int fd = ::open(w.source.c_str(), O_RDONLY | O_CLOEXEC);
    std::string block(kBlock, '\0');
    for (;;) {
      auto n = ::read(fd, block.data(), block.size());
      if (n <= 0) break;
      auto ok = sftp::wait(file->write(block.substr(0, static_cast<std::size_t>(n))));
      if (!ok) return state.SkipWithError(ok.error().message.c_str());
    }
    ::close(fd);
    auto closed = sftp::wait(file->shutdown());
    if (!closed) return state.SkipWithError(closed.error().message.c_str());
  }
  same_or_fail(state, w.source, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_bytes()));
}

void download_ours(benchmark::State& state) {
  auto& w = world();
  auto target = w.dir / "down-ours";
  for (auto _ : state) {
    auto file = sftp::wait(w.session->open_read(w.source.string()));
    if (!file) return state.SkipWithError(file.error().message.c_str());
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (;;) {
      auto chunk = sftp::wait(file->read());
      if (!chunk) return state.SkipWithError(chunk.error().message.c_str());
      if (chunk->empty()) break;
      if (::write(fd, chunk->data(), chunk->size()) != static_cast<ssize_t>(chunk->size()))
        return state.SkipWithError("local write failed");
    }
    ::close(fd);
    (void)sftp::wait(file->shutdown());
  }
  same_or_fail(state, w.source, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_bytes()));
}

void openssh(benchmark::State& state, bool upload) {
  auto& w = world();
  auto target = w.dir / (upload ? "up-openssh" : "down-openssh");
  auto batch = w.dir / "batch";
  t::write_file(batch, std::string(upload ? "put " : "get ") + w.source.string() + " " +
                           target.string() + "\n");
  auto args = w.sftp_args(batch);
  for (auto _ : state) {
    auto r = t::run(args);
    if (r.exit_code != 0) return state.SkipWithError(r.output.c_str());
  }
  same_or_fail(state, w.source, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_bytes()));
}

// What OpenSSH spends on starting, connecting and logging in: subtract it from the copies
// above to compare the transfers alone (our session is opened before the timing starts).
void openssh_without_copy(benchmark::State& state) {
  auto& w = world();
  auto batch = w.dir / "empty-batch";
  t::write_file(batch, "");
  auto args = w.sftp_args(batch);
  for (auto _ : state) {
    auto r = t::run(args);
    if (r.exit_code != 0) return state.SkipWithError(r.output.c_str());
  }
}

void upload_openssh(benchmark::State& state) { openssh(state, true); }
void download_openssh(benchmark::State& state) { openssh(state, false); }

}  // namespace

BENCHMARK(openssh_without_copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(upload_ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(upload_openssh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(download_ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(download_openssh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
