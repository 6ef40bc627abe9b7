// Throughput of an interactive shell channel: a real sshd on 127.0.0.1 sends a run of zero
// bytes through its pseudo-terminal, and the bench reads the shell's events as a terminal
// tab would. Reported as bytes per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ssh/connection.hpp"
#include "ssh/tests/harness.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::ssh;

constexpr std::size_t kRun = 64 * 1024 * 1024;

struct Peer {
  testing::Sshd sshd;
  test::Hosts hosts;
  std::optional<Connection> connection;
  std::optional<ShellHandle> shell;
  Peer() {
    hosts.trust(sshd);
    auto r = test::drive(open_via(test::local_target(sshd.port()),
                                  test::key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
    if (!r.connection) throw std::runtime_error("no connection");
    connection = *r.connection;
    shell = connection->shell(80, 24);
    type("stty raw -echo; printf 'RE%sDY\\n' A\n");
    if (!read_until("READY")) throw std::runtime_error("no shell");
  }
  void type(const std::string& s) {
    shell->commands.send(command::Input{std::vector<std::uint8_t>(s.begin(), s.end())});
  }
  // Counts the bytes read until `marker` appears at the end of what arrived.
  bool read_until(const std::string& marker, std::size_t* count = nullptr) {
    std::string tail;
    for (;;) {
      auto e = shell->events.pop();
      if (!e) return false;
      auto* o = std::get_if<shell_event::Output>(&*e);
      if (!o) {
        if (std::holds_alternative<shell_event::Closed>(*e)) return false;
        continue;
      }
      if (count) *count += o->bytes.size();
      tail.append(o->bytes.end() - std::min<std::size_t>(o->bytes.size(), 64), o->bytes.end());
      if (tail.size() > 128) tail.erase(0, tail.size() - 128);
      if (tail.find(marker) != std::string::npos) return true;
    }
  }
};

void BM_ShellChannelThroughput(benchmark::State& state) {
  static Peer* peer = new Peer();
  std::size_t total = 0;
  for (auto _ : state) {
    peer->type("head -c " + std::to_string(kRun) + " /dev/zero; printf 'DO%sNE' X\n");
    std::size_t got = 0;
    if (!peer->read_until("DOXNE", &got)) {
      state.SkipWithError("the shell ended");
      break;
    }
    total += got;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_ShellChannelThroughput)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
