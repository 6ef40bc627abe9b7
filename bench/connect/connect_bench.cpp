// Request to first shell output: how long a user waits from asking for a terminal until the
// remote shell's prompt arrives, ours against OpenSSH's ssh on the same sshds on 127.0.0.1.
//
// - pooled: a second terminal of a saved connection whose first terminal is live (a new
//   shell channel on the pooled connection), against `ssh` with ControlMaster=auto whose
//   master already runs;
// - jump: a fresh login to a server through a saved jump host, both by key, against `ssh -J`.
//
// Ours is started as a terminal tab starts it: the saved connection's route and login planned
// from the catalogue, then the session launched from its start record and its events read
// until the prompt. OpenSSH's client is started as a program and its output read from a pipe.
// Each row is the best of three with the machine's load; then our time over OpenSSH's. The
// sshds and clients it starts are stopped by pid when it ends, fails or is interrupted.
//
//   tarnwick_connect_bench
//   TARNWICK_CONNECT_BENCH_RUNS=10 tarnwick_connect_bench     more runs per row

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../common/best_of.hpp"
#include "config/connections.hpp"
#include "config/ssh_config.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/launch.hpp"
#include "session/remote/plan.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"
#include "testing/sshd_connection.hpp"

extern char** environ;

namespace {

namespace t = tarnwick::testing;
namespace bench = tarnwick::bench;
namespace config = tarnwick::config;
namespace session = tarnwick::session;
namespace ssh = tarnwick::ssh;
namespace fs = std::filesystem;

// Every session's login shell prompts with this; nothing before the prompt contains it.
constexpr const char* kPrompt = "TW-READY> ";
constexpr auto kLimit = std::chrono::seconds(30);

enum : std::uint64_t { kBastion = 1, kServer = 2, kServerDirect = 3 };

int runs() {
  const char* n = std::getenv("TARNWICK_CONNECT_BENCH_RUNS");
  int v = n ? std::atoi(n) : 3;
  return v > 0 ? v : 3;
}

// Looks for the prompt across chunk boundaries.
class PromptWatch {
 public:
  bool seen(const char* data, std::size_t n) {
    tail_.append(data, n);
    if (tail_.find(kPrompt) != std::string::npos) return true;
    if (tail_.size() > 64) tail_.erase(0, tail_.size() - 64);
    return false;
  }

 private:
  std::string tail_;
};

struct World {
  t::Sshd bastion, server;
  t::TempDir dir{"tarnwick-connect-bench"};
  config::Connections catalogue;
  ssh::KnownHosts known_hosts{dir / "known_hosts", std::nullopt};
  fs::path ssh_config = dir / "ssh_config";
  // The same with the key exchange our client negotiates with this sshd (OpenSSH's default,
  // sntrup761x25519, costs it a large share of each login here).
  fs::path ssh_config_curve = dir / "ssh_config_curve";
  fs::path control = dir / "cm";

  World() {
    bench::Started::add(bastion.pid());
    bench::Started::add(server.pid());
    for (const t::Sshd* s : {&bastion, &server})
      t::write_file(s->session_home() / ".profile", std::string("PS1='") + kPrompt + "'\n");
    // Both sides trust both host keys already: the question would be the user's time.
    t::write_file(known_hosts.own,
                  bastion.known_hosts_line() + "\n" + server.known_hosts_line() + "\n");

    catalogue.connections.push_back(t::to_sshd(kBastion, bastion, "bastion"));
    auto through = t::to_sshd(kServer, server, "server");
    through.jump = config::Jump::saved(kBastion);
    catalogue.connections.push_back(through);
    catalogue.connections.push_back(t::to_sshd(kServerDirect, server, "server direct"));

    // -J hands -F on to the jump host's client, but no -o option: the hosts are named here.
    auto host = [](const std::string& name, const t::Sshd& s) {
      return "Host " + name + "\n  HostName 127.0.0.1\n  Port " + std::to_string(s.port()) +
             "\n  User " + s.user() + "\n  IdentityFile " + s.client_key().string() + "\n";
    };
    const auto text = host("bastion", bastion) + host("server", server) +
                      "Host *\n  IdentitiesOnly yes\n  UserKnownHostsFile " +
                      known_hosts.own.string() +
                      "\n  GlobalKnownHostsFile /dev/null\n"
                      "  StrictHostKeyChecking yes\n  BatchMode yes\n  LogLevel ERROR\n";
    t::write_file(ssh_config, text);
    t::write_file(ssh_config_curve, text + "  KexAlgorithms curve25519-sha256\n");
  }
};

// ---- ours ----------------------------------------------------------------------------------

// Reads the session's events until its prompt; any question means the set-up is wrong.
void await_prompt(ssh::SessionHandle& h) {
  PromptWatch watch;
  const auto end = std::chrono::steady_clock::now() + kLimit;
  for (;;) {
    auto e = h.events.pop_for(std::chrono::milliseconds(500));
    if (!e) {
      if (std::chrono::steady_clock::now() > end) throw std::runtime_error("no prompt");
      continue;
    }
    if (auto* o = std::get_if<ssh::event::Output>(&*e)) {
      if (watch.seen(reinterpret_cast<const char*>(o->bytes.data()), o->bytes.size())) return;
    } else if (auto* k = std::get_if<ssh::event::HostKey>(&*e)) {
      k->reply.send(false);
      throw std::runtime_error("asked to trust a host key");
    } else if (std::holds_alternative<ssh::event::Secret>(*e) ||
               std::holds_alternative<ssh::event::Questions>(*e)) {
      throw std::runtime_error("asked for a secret");
    } else if (auto* c = std::get_if<ssh::event::Closed>(&*e)) {
      throw std::runtime_error("closed: " + ssh::debug(c->reason));
    }
  }
}

// Closes the shell and waits for its end, so the next run starts from the same state.
void close_terminal(ssh::SessionHandle& h) {
  h.commands.send(ssh::command::Disconnect{});
  const auto end = std::chrono::steady_clock::now() + kLimit;
  while (std::chrono::steady_clock::now() < end) {
    auto e = h.events.pop_for(std::chrono::milliseconds(500));
    if (e && std::holds_alternative<ssh::event::Closed>(*e)) return;
  }
  throw std::runtime_error("the shell did not close");
}

// The start record a terminal tab of `id` gets: for a pooled start (`login` false) only the
// live connection is asked for; a routed one carries the jump host's login, as the connect
// flow prepares it.
session::SshStart start_of(const World& w, std::uint64_t id, bool login,
                           const session::pool::Pool& pool, std::uint64_t attempt) {
  const auto& catalogue = w.catalogue;
  const auto* c = catalogue.get(id);
  session::SshStart s;
  s.saved_id = c->id;
  if (login) s.login = session::plan::auth_for(*c, nullptr, std::nullopt);
  s.target = session::plan::target_of(*c);
  s.known_hosts = w.known_hosts;
  s.wire = session::wire::Ssh{};
  s.pool = pool;
  s.attempt = attempt;
  if (c->jump) {
    auto route = catalogue.route(c->id);
    if (!route) throw std::runtime_error("no route");
    std::vector<session::plan::HopLogin> logins;
    for (const auto& hop : route->hops) {
      const auto* saved = std::get_if<config::network::RouteHop::Saved>(&hop.value);
      if (!saved || saved->id == c->id) continue;
      logins.push_back({saved->id,
                        session::plan::auth_for(*catalogue.get(saved->id), nullptr, std::nullopt),
                        attempt});
    }
    auto up = session::plan::upstream(catalogue, *route, std::nullopt, c->user, logins,
                                      config::SshConfig{});
    if (!up) throw std::runtime_error("no upstream");
    s.upstream = std::make_unique<session::Upstream>(std::move(*up));
  }
  return s;
}

// ---- OpenSSH -------------------------------------------------------------------------------

// One run of OpenSSH's client with a pseudo-terminal on the server; its input stays open (an
// end of input would end the shell), its output comes through a pipe.
class Client {
 public:
  explicit Client(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, out[1], 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawnp(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (rc != 0) {
      pid_ = -1;
      throw std::runtime_error("cannot start ssh");
    }
    bench::Started::add(pid_);
  }
  ~Client() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      bench::Started::remove(pid_);
    }
    ::close(input_);
    ::close(output_);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void await_prompt() {
    PromptWatch watch;
    std::string said;
    const auto end = std::chrono::steady_clock::now() + kLimit;
    char buf[4096];
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{output_, POLLIN, 0};
      if (::poll(&p, 1, 500) <= 0) continue;
      auto n = ::read(output_, buf, sizeof buf);
      if (n <= 0) throw std::runtime_error("ssh ended: " + said);
      if (said.size() < 2048) said.append(buf, static_cast<std::size_t>(n));
      if (watch.seen(buf, static_cast<std::size_t>(n))) return;
    }
    throw std::runtime_error("no prompt from ssh: " + said);
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
};

// A terminal's client asks for a pseudo-terminal (-tt: its input is a pipe); a master does not.
std::vector<std::string> openssh(const World& w, std::vector<std::string> options,
                                 const std::string& host, bool terminal = true,
                                 bool curve = false) {
  std::vector<std::string> args{"ssh", "-F", (curve ? w.ssh_config_curve : w.ssh_config).string()};
  if (terminal) args.push_back("-tt");
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(host);
  return args;
}

// The connection's end reaches the servers a moment after the client lets go; the next fresh
// login should not meet the last one's teardown.
void let_settle() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

// Logins a server has let in so far, from its log.
int logins(const t::Sshd& s) {
  const std::string log = s.log(), line = "Accepted publickey";
  int n = 0;
  for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  return n;
}

// A row measures what it says only when the servers saw the logins it claims: none for a pooled
// terminal, one per run on each host for a fresh route.
class Logins {
 public:
  explicit Logins(const World& w) : w_(w), bastion_(logins(w.bastion)), server_(logins(w.server)) {}
  void expect(const char* row, int bastion, int server) const {
    const int b = logins(w_.bastion) - bastion_, s = logins(w_.server) - server_;
    if (b != bastion || s != server)
      throw std::runtime_error(std::string(row) + ": " + std::to_string(b) +
                               " logins at the jump " + "host and " + std::to_string(s) +
                               " at the server");
  }

 private:
  const World& w_;
  int bastion_, server_;
};

void ratio(const char* row, const bench::Best& ours, const bench::Best& theirs) {
  std::printf("%s: ours / OpenSSH = %.2fx (target at most 1.2x)\n", row,
              ours.seconds / theirs.seconds);
}

}  // namespace

int main() {
  try {
    tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
    World w;
    const int n = runs();
    std::printf("request to first shell output on loopback, best of %d, %u cores\n\n", n,
                std::thread::hardware_concurrency());
    std::printf("| row | best | | load (1, 5, 15 min) at the best run |\n|---|---|---|---|\n");
    std::uint64_t attempt = 0;

    // Pooled second terminal. Ours: the first terminal keeps the connection in the pool.
    session::pool::Pool pool;
    auto first = session::Launch::create(start_of(w, kServerDirect, true, pool, ++attempt));
    await_prompt(first.handle);
    // Closing a terminal is not part of the wait: it happens after the time is taken.
    std::optional<session::Launch> tab;
    auto close_tab = [&] {
      close_terminal(tab->handle);
      tab.reset();
    };
    std::optional<Logins> seen;
    seen.emplace(w);
    auto ours_pooled = bench::best_of(
        n, {},
        [&] {
          // What the connect flow does for a connection that is live: no login, a new channel.
          const auto* c = w.catalogue.get(kServerDirect);
          const auto way = session::plan::way_of(w.catalogue, *c);
          if (!way || !pool.has_live(c->id, session::plan::target_of(*c), *way))
            throw std::runtime_error("the first terminal's connection is not live");
          tab.emplace(session::Launch::create(start_of(w, kServerDirect, false, pool, ++attempt)));
          await_prompt(tab->handle);
        },
        close_tab);
    seen->expect("pooled second terminal, ours", 0, 0);
    bench::print_row("pooled second terminal, ours", ours_pooled, 0);
    close_terminal(first.handle);

    // OpenSSH: the master runs for the whole row, as the first terminal does for ours.
    const std::string path = "ControlPath=" + w.control.string();
    t::Process master(openssh(w, {"-o", "ControlMaster=yes", "-o", path, "-N"}, "server", false),
                      w.dir / "master.log");
    bench::Started::add(master.pid());
    if (!t::wait_for_path(w.control)) throw std::runtime_error("no master: " + master.log());
    std::optional<Client> client;
    seen.emplace(w);
    auto theirs_pooled = bench::best_of(
        n, {},
        [&] {
          client.emplace(openssh(w, {"-o", "ControlMaster=auto", "-o", path}, "server"));
          client->await_prompt();
        },
        [&] { client.reset(); });
    seen->expect("ControlMaster", 0, 0);
    bench::print_row("ssh -o ControlMaster=auto, master running", theirs_pooled, 0);
    master.stop();
    bench::Started::remove(master.pid());

    // A fresh login through the saved jump host: a pool of its own each run, so nothing is
    // reused, as in a program that has just started.
    seen.emplace(w);
    auto ours_jump = bench::best_of(
        n, let_settle,
        [&] {
          session::pool::Pool fresh;
          tab.emplace(session::Launch::create(start_of(w, kServer, true, fresh, ++attempt)));
          await_prompt(tab->handle);
        },
        close_tab);
    seen->expect("through a saved jump host, ours", n, n);
    bench::print_row("through a saved jump host, ours", ours_jump, 0);
    seen.emplace(w);
    auto theirs_jump = bench::best_of(
        n, let_settle,
        [&] {
          client.emplace(openssh(w, {"-J", "bastion"}, "server"));
          client->await_prompt();
        },
        [&] { client.reset(); });
    seen->expect("ssh -J", n, n);
    bench::print_row("ssh -J", theirs_jump, 0);
    seen.emplace(w);
    auto curve_jump = bench::best_of(
        n, let_settle,
        [&] {
          client.emplace(openssh(w, {"-J", "bastion"}, "server", true, true));
          client->await_prompt();
        },
        [&] { client.reset(); });
    seen->expect("ssh -J, curve25519-sha256", n, n);
    bench::print_row("ssh -J, KexAlgorithms curve25519-sha256 (ours' key exchange)", curve_jump, 0);

    std::printf("\n");
    ratio("pooled second terminal", ours_pooled, theirs_pooled);
    ratio("new login through a jump host", ours_jump, theirs_jump);
    ratio("new login through a jump host, same key exchange", ours_jump, curve_jump);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "connect bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
