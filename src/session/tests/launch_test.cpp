/*
 * Starts sessions with Launch::create against local servers, a closed port and a missing device,
 * then follows the events on the returned handle to check what a tab would show and how the
 * session ends. start_for builds the request, and a test fills in login, saved id, pool or
 * upstream before moving it into create. Watch follows a session to its first Opened or Closed,
 * while Telnetting also gathers output so that a test can wait for text. Where several starts
 * share one pool, the order of starting and waiting decides which SSH connections can be reused.
 */
#include "session/remote/launch.hpp"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "i18n/i18n.hpp"
#include "session/remote/reconnect.hpp"
#include "session/tests/remote_peers.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::Server;
namespace t = tarnwick::testing;

// The first line of a session is compared word for word in English, so the locale is fixed before
// each test.
class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

// Login is set to Auto, so a case that needs a start without one has to reset it afterwards. Saved
// id, pool, known hosts and upstream keep their defaults until the caller sets them.
SshStart start_for(ssh::Target target, Wire wire) {
  SshStart s;
  s.target = std::move(target);
  s.wire = std::move(wire);
  s.login = ssh::auth_data::Auto{};
  return s;
}

std::string text(const Chunk& c) { return std::string(c.begin(), c.end()); }

// Events until Opened or Closed; the close reason when it closed.
struct Watch {
  bool opened = false;
  std::optional<ssh::CloseReason> closed;
  std::vector<std::size_t> kinds;
  // Pops in slices of 100 ms so that the deadline is checked even when no event comes. On a
  // timeout both opened and closed stay unset, so callers must assert the one they expect. Once
  // either is set, another run returns at once without reading; following the same session further
  // takes a new Watch.
  void run(SessionHandle& h, std::chrono::seconds limit = 20s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!opened && !closed && std::chrono::steady_clock::now() < end) {
      auto e = h.events.pop_for(100ms);
      if (!e) continue;
      kinds.push_back(e->index());
      if (std::holds_alternative<ssh::event::Opened>(*e)) opened = true;
      if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
    }
  }
};

TEST_F(LaunchTest, AddressOfEachWire) {
  struct Case {
    const char* name;
    ssh::Target target;
    Wire wire;
    std::string address;
  };
  // The address depends on the wire as well as the target. An IPv6 host gets brackets for ssh but
  // not for telnet, an empty user drops the "@" too, and a serial line shows its device path and
  // ignores the target.
  config::SerialOptions serial;
  serial.device = "/dev/ttyUSB0";
  Case cases[] = {
      {"ssh", {"example.org", "ops", 2222}, wire::Ssh{}, "ops@example.org:2222"},
      {"ssh over IPv6", {"fe80::1", "ops", 22}, wire::Ssh{}, "ops@[fe80::1]:22"},
      {"telnet without user", {"fe80::1", "", 23}, wire::Telnet{}, "fe80::1:23"},
      {"telnet with user", {"switch", "admin", 23}, wire::Telnet{}, "admin@switch:23"},
      {"serial", {"", "", 0}, wire::Serial{serial}, "/dev/ttyUSB0"},
  };
  for (auto& c : cases)
    EXPECT_EQ(address_of(start_for(c.target, std::move(c.wire))), c.address) << c.name;
}

TEST_F(LaunchTest, FirstLineThenTheSessionsOwnEnd) {
  // Nothing is meant to listen on this port, so both the ssh and the telnet case end as
  // Unreachable.
  auto closed_port = static_cast<std::uint16_t>(t::free_port());
  config::SerialOptions serial;
  serial.device = "/nonexistent/tty";
  struct Case {
    const char* name;
    SshStart start;
    std::string address;
    bool (*expected)(const ssh::CloseReason&);
  };
  auto broken = start_for({"127.0.0.1", "me", closed_port}, wire::Ssh{});
  broken.login.reset();  // reuse only, yet no saved connection
  Case cases[] = {
      {"ssh refused", start_for({"127.0.0.1", "me", closed_port}, wire::Ssh{}),
       "me@127.0.0.1:" + std::to_string(closed_port),
       [](const ssh::CloseReason& r) { return r.is<ssh::close::Unreachable>(); }},
      {"telnet refused", start_for({"127.0.0.1", "", closed_port}, wire::Telnet{"vt220", {}, {}}),
       "127.0.0.1:" + std::to_string(closed_port),
       [](const ssh::CloseReason& r) { return r.is<ssh::close::Unreachable>(); }},
      {"serial missing", start_for({}, wire::Serial{serial}), "/nonexistent/tty",
       [](const ssh::CloseReason& r) {
         // The problem is checked as well as the type, since a Device reason can stand for other
         // troubles than a missing path.
         auto* d = r.get<ssh::close::Device>();
         return d && d->problem == ssh::DeviceProblem::NotFound;
       }},
      {"broken start", std::move(broken), "me@127.0.0.1:" + std::to_string(closed_port),
       [](const ssh::CloseReason& r) {
         auto* e = r.get<ssh::close::Error>();
         return e && e->kind == ssh::close::ErrorKind::Internal;
       }},
  };
  // The loop variable is not const because each start is moved into create; address, name and
  // expected are still valid afterwards.
  for (auto& c : cases) {
    c.start.attempt = 17;
    auto l = Launch::create(std::move(c.start));
    EXPECT_EQ(l.address, c.address) << c.name;
    EXPECT_EQ(l.attempt, 17u) << c.name;
    ASSERT_TRUE(l.output) << c.name;
    // try_pop does not wait, so the first line has to be queued by the time create returns, before
    // any connection result is known.
    auto first = l.output->try_pop();
    ASSERT_TRUE(first) << c.name;
    EXPECT_EQ(text(*first), "\x1b[2mConnecting to " + c.address + "\xe2\x80\xa6\x1b[0m\r\n")
        << c.name;
    Watch w;
    w.run(l.handle);
    ASSERT_TRUE(w.closed) << c.name;
    EXPECT_TRUE(c.expected(*w.closed)) << c.name << ": " << ssh::debug(*w.closed);
  }
}

TEST_F(LaunchTest, SavedConnectionSharedTypedAddressPrivate) {
  Server server;
  pool::Pool pool;
  // Both kinds of start use the same target, login and pool. The saved id is the one difference,
  // so it alone accounts for the login counts below.
  auto start = [&](std::optional<std::uint64_t> id) {
    auto s = start_for(server.target(), wire::Ssh{});
    s.login = server.auth();
    s.saved_id = id;
    s.known_hosts = server.kh;
    s.pool = pool;
    return Launch::create(std::move(s));
  };
  // The second tab opens while the first is connected.
  auto a = start(1);
  Watch wa, wb;
  // This has to reach Opened before b starts, or there would be no finished login for b to share.
  wa.run(a.handle);
  auto b = start(1);
  wb.run(b.handle);
  ASSERT_TRUE(wa.opened && wb.opened);
  EXPECT_EQ(server.logins(1), 1);  // two tabs, one SSH connection

  // Without a saved id the session logs in by itself, although the pool already holds a connection
  // to the same server: the count goes from 1 to 2 while a and b are still held.
  auto own = start(std::nullopt);
  Watch wo;
  wo.run(own.handle);
  ASSERT_TRUE(wo.opened) << (wo.closed ? ssh::debug(*wo.closed) : "");
  EXPECT_EQ(server.logins(2), 2);
}

// A telnet host's login, then a shell.
constexpr const char* kTelnetLogin = R"(#!/bin/sh
printf 'box login: '
read user
printf 'Password: '
stty -echo
read pw
stty echo
printf '\r\n'
[ "$user" = alice ] && [ "$pw" = 'pa55 w0rd' ] || exit 1
printf 'welcome %s\r\n' "$user"
PS1='$ ' exec /bin/sh
)";

// Events of a session until its output holds `needle` (or it closed, or time ran out).
struct Telnetting {
  std::string output;
  std::vector<ssh::Event> progress;  // everything but output
  // Searches everything received so far, so text split over two Output events is still found, and
  // text seen in an earlier call matches at once. Each call gets a fresh time limit. False means
  // either closed or timed out; closed() tells which.
  bool until(SessionHandle& h, const std::string& needle, std::chrono::seconds limit = 20s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (output.find(needle) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      auto e = h.events.pop_for(100ms);
      if (!e) continue;
      if (auto* o = std::get_if<ssh::event::Output>(&*e)) {
        output.append(o->bytes.begin(), o->bytes.end());
        continue;
      }
      // Read before the event is moved into progress, because the moved-from event should not be
      // examined afterwards.
      bool closed = std::holds_alternative<ssh::event::Closed>(*e);
      progress.push_back(std::move(*e));
      if (closed) return false;
    }
    return true;
  }
  // Looking at the last entry is enough, since until stops reading as soon as it has stored a
  // Closed.
  std::optional<ssh::CloseReason> closed() const {
    if (progress.empty()) return std::nullopt;
    if (auto* c = std::get_if<ssh::event::Closed>(&progress.back())) return c->reason;
    return std::nullopt;
  }
};

TEST_F(LaunchTest, TelnetThroughAProxyAndAJumpHostLogsInByItself) {
  Server jump;
  t::Tinyproxy http;
  t::TempDir dir{"tarnwick-launch-telnet"};
  // The telnet server runs this script as its login program, so the file needs the execute bit.
  t::write_file(dir / "login.sh", kTelnetLogin, std::filesystem::perms(0700));
  t::TelnetServer telnetd(t::TelnetOptions{.login_program = (dir / "login.sh").string()});
  pool::Pool pool;
  auto via_proxy = [&] {
    ssh::Proxy p;
    p.name = "office";
    p.host = "127.0.0.1";
    p.port = static_cast<std::uint16_t>(http.port());
    return std::make_unique<Upstream>(Upstream{upstream::Proxy{std::move(p)}});
  };
  auto via_jump = [&] {
    return std::make_unique<Upstream>(Upstream{upstream::Saved{"gateway", jump.leasing(4)}});
  };
  struct Case {
    const char* name;
    std::unique_ptr<Upstream> up;
    bool jumps;
  };
  // An Upstream is held by unique_ptr and moved into its start, so each case can be launched once.
  Case cases[2] = {{"http proxy", via_proxy(), false}, {"saved jump host", via_jump(), true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = start_for({"127.0.0.1", "alice", static_cast<std::uint16_t>(telnetd.port())},
                       wire::Telnet{"vt220", "alice", base::SecretBytes("pa55 w0rd")});
    s.saved_id = 8;
    s.upstream = std::move(c.up);
    s.pool = pool;
    s.known_hosts = jump.kh;
    auto l = Launch::create(std::move(s));
    Telnetting tn;
    // The script prints this line only after the right user and password, and the test has sent no
    // input yet, so seeing it proves that the session answered both prompts itself.
    ASSERT_TRUE(tn.until(l.handle, "welcome alice"))
        << tn.output << (tn.closed() ? ssh::debug(*tn.closed()) : "") << telnetd.log();
    // The terminal echoes the typed text, which holds "via_$((40+2))" and not "via_42". Finding
    // "via_42" therefore shows that the remote shell ran the command.
    std::string typed = "echo via_$((40+2))\r";
    l.handle.commands.send(
        ssh::command::Input{std::vector<std::uint8_t>(typed.begin(), typed.end())});
    ASSERT_TRUE(tn.until(l.handle, "via_42")) << tn.output;

    std::vector<std::string> seen;
    for (auto& e : tn.progress) seen.push_back(ssh::debug(e));
    if (c.jumps) {
      // The jump host is announced and logged in first, then the telnet host itself.
      ASSERT_GE(tn.progress.size(), 4u);
      auto* hop = std::get_if<ssh::event::Hop>(&tn.progress.front());
      ASSERT_TRUE(hop && hop->hop) << ::testing::PrintToString(seen);
      EXPECT_EQ(hop->hop->name, "gateway");
      EXPECT_TRUE(std::any_of(tn.progress.begin(), tn.progress.end(), [](auto& e) {
        auto* h = std::get_if<ssh::event::Hop>(&e);
        return h && !h->hop;
      })) << ::testing::PrintToString(seen);
      EXPECT_EQ(jump.logins(1), 1);
      EXPECT_EQ(pool.entries(), 1u);
    }
    // Opened is the last event besides output, so nothing but output has followed it up to the
    // command's answer.
    EXPECT_TRUE(std::holds_alternative<ssh::event::Opened>(tn.progress.back()))
        << ::testing::PrintToString(seen);

    l.handle.commands.send(ssh::command::Disconnect{});
    // The needle is not expected to appear; the call just reads on until Closed. As a timeout also
    // returns false, the next assertion checks that a Closed really came.
    EXPECT_FALSE(tn.until(l.handle, "never"));
    ASSERT_TRUE(tn.closed());
    EXPECT_TRUE(tn.closed()->is<ssh::close::ByUser>()) << ssh::debug(*tn.closed());
    if (c.jumps) {
      // Nobody else used the jump host: it goes with the session.
      EXPECT_TRUE(eventually([&] { return jump.ended() == 1; })) << jump.sshd.log();
    }
  }
}

// The sshd serving every connection, and the processes it forked for each of them.
std::vector<pid_t> children_of(pid_t pid) {
  // Linux lists the direct children of a thread here, separated by spaces. If the file cannot be
  // opened, the result is an empty list.
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t p; in >> p;) out.push_back(p);
  return out;
}

TEST_F(LaunchTest, ReconnectsOnceTheServerIsBack) {
  Server server;
  pool::Pool pool;
  auto start = [&] {
    auto s = start_for(server.target(), wire::Ssh{});
    s.login = server.auth();
    s.saved_id = 3;
    s.known_hosts = server.kh;
    s.pool = pool;
    return Launch::create(std::move(s));
  };
  // Holds the countdown's callback so that the test ends the wait itself instead of sleeping. It
  // stays empty until retry asks for a countdown, and calling an empty std::function throws.
  std::function<void()> fire;
  int reconnects = 0;
  remote::Reconnector retry(
      [&](std::chrono::seconds, std::function<void()> f) {
        fire = std::move(f);
        return std::make_unique<remote::Countdown>();
      },
      {[](const std::string&) {}, [&] { ++reconnects; }, [] { return false; }});

  auto l = start();
  retry.adopted(l.handle.commands);
  Watch w;
  w.run(l.handle);
  ASSERT_TRUE(w.opened) << (w.closed ? ssh::debug(*w.closed) : "");
  retry.connected();

  // The server goes away with every connection it served.
  auto sessions = children_of(server.sshd.pid());
  server.sshd.stop();
  // An sshd child outlives the listening process, so each is killed as well; SIGKILL gives it no
  // chance to close the session in an orderly way.
  for (pid_t p : sessions) ::kill(p, SIGKILL);
  // w already has opened set and would return without reading, so the drop needs a Watch of its
  // own.
  Watch dropped;
  dropped.run(l.handle);
  ASSERT_TRUE(dropped.closed);
  EXPECT_TRUE(remote::retryable(*dropped.closed)) << ssh::debug(*dropped.closed);
  retry.closed(*dropped.closed, true, true);
  ASSERT_TRUE(retry.waiting());

  // It comes back on the same port; the countdown ends and the tab reconnects.
  t::Process again(
      {"/usr/sbin/sshd", "-D", "-e", "-f", (server.sshd.dir() / "sshd_config").string()},
      server.sshd.dir() / "sshd-again.log");
  // Firing before the port answers would make the new attempt fail as refused.
  ASSERT_TRUE(t::wait_for_port(server.sshd.port())) << again.log();
  fire();
  EXPECT_EQ(reconnects, 1);
  // The callback merely counts, so the test starts the next session itself. It uses the same pool
  // and saved id as the dropped one, so opening also shows that the dead connection is not reused.
  auto next = start();
  retry.adopted(next.handle.commands);
  Watch w2;
  w2.run(next.handle);
  ASSERT_TRUE(w2.opened) << (w2.closed ? ssh::debug(*w2.closed) : "") << again.log();
  retry.connected();
  EXPECT_EQ(retry.state().attempts(), 0u);
}

}  // namespace
}  // namespace tarnwick::session
