// Throughput of an interactive shell channel: `cat` of a 64 MiB text file through sshd's
// pseudo-terminal on 127.0.0.1, read as a terminal tab reads the shell's events, against
// OpenSSH's `ssh -tt` doing the same to the same sshd. Best of three with the machine's load,
// then our rate over OpenSSH's. The sshd it starts is stopped when it ends, fails or is
// interrupted.
//
//   tarnwick_ssh_bench
//   TARNWICK_SSH_BENCH_MIB=16 tarnwick_ssh_bench     a quick run

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "../common/best_of.hpp"
#include "ssh/connection.hpp"
#include "ssh/tests/harness.hpp"
#include "testing/process.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::ssh;

std::size_t run_bytes() {
  const char* mib = std::getenv("TARNWICK_SSH_BENCH_MIB");
  return (mib ? std::strtoull(mib, nullptr, 10) : 64) << 20;
}

struct Peer {
  testing::Sshd sshd;
  testing::TempDir dir{"tarnwick-ssh-bench"};
  fs::path text = dir / "text";
  test::Hosts hosts;
  std::optional<Connection> connection;
  std::optional<ShellHandle> shell;

  Peer() {
    bench::Started::add(sshd.pid());
    // Lines of 20 to 150 letters and spaces, as a log or a listing has them.
    std::string s;
    std::mt19937 rng(1);
    while (s.size() < run_bytes()) {
      std::size_t n = 20 + rng() % 130;
      for (std::size_t i = 0; i < n; ++i)
        s.push_back(rng() % 7 == 0 ? ' ' : static_cast<char>('a' + rng() % 26));
      s += '\n';
    }
    s.resize(run_bytes());
    testing::write_file(text, s);
    hosts.trust(sshd);
    auto r = test::drive(open_via(test::local_target(sshd.port()),
                                  test::key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
    if (!r.connection) throw std::runtime_error("no connection");
    connection = *r.connection;
    shell = connection->shell(160, 50);
    type("stty raw -echo; printf 'RE%sDY\\n' A\n");
    if (!read_until("READY")) throw std::runtime_error("no shell");
  }
  ~Peer() {
    shell.reset();
    if (connection) connection->disconnect();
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
  // OpenSSH's client with a pty, its output thrown away, as a terminal draining it would.
  std::vector<std::string> openssh(const std::string& command) const {
    auto args = sshd.ssh_args();
    args.insert(args.begin() + 1, {"-tt", "-q"});
    args.push_back(command);
    return args;
  }
};

void run_ok(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& a : args) line += "'" + a + "' ";
  auto r = testing::run({"sh", "-c", line + ">/dev/null"});
  if (r.exit_code != 0) throw std::runtime_error("ssh: " + r.output);
}

}  // namespace

int main() {
  try {
    Peer peer;
    const double bytes = static_cast<double>(run_bytes());
    std::printf("cat of %zu MiB through sshd's pty on loopback, %u cores\n\n", run_bytes() >> 20,
                std::thread::hardware_concurrency());
    std::printf("| read | best of 3 | rate | load (1, 5, 15 min) at the best run |\n");
    std::printf("|---|---|---|---|\n");
    std::size_t got = 0;
    auto ours = bench::best_of(
        3, [&] { got = 0; },
        [&] {
          peer.type("cat '" + peer.text.string() + "'; printf 'DO%sNE' X\n");
          if (!peer.read_until("DOXNE", &got)) throw std::runtime_error("the shell ended");
        },
        [&] {
          if (got < run_bytes()) throw std::runtime_error("the shell sent less than the file");
        });
    bench::print_row("shell channel, ours", ours, bytes);
    // Starting ssh, connecting and logging in, without the copy.
    auto start = bench::best_of(3, {}, [&] { run_ok(peer.openssh("stty raw -echo")); });
    bench::print_row("ssh -tt, start alone", start, 0);
    auto theirs = bench::best_of(
        3, {}, [&] { run_ok(peer.openssh("stty raw -echo; cat '" + peer.text.string() + "'")); });
    bench::print_row("ssh -tt", theirs, bytes);
    double bare = theirs.seconds - start.seconds;
    std::printf(
        "\nshell channel: ours / ssh -tt = %.2fx (%.2fx against its copy without its "
        "start)\n",
        theirs.seconds / ours.seconds, bare > 0 ? bare / ours.seconds : 0.0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ssh bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
