#include "session/remote/launch.hpp"

#include <signal.h>

#include <gtest/gtest.h>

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

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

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
         auto* d = r.get<ssh::close::Device>();
         return d && d->problem == ssh::DeviceProblem::NotFound;
       }},
      {"broken start", std::move(broken), "me@127.0.0.1:" + std::to_string(closed_port),
       [](const ssh::CloseReason& r) {
         return r == ssh::CloseReason(ssh::close::Error{"only saved connections are pooled"});
       }},
  };
  for (auto& c : cases) {
    c.start.attempt = 17;
    auto l = Launch::create(std::move(c.start));
    EXPECT_EQ(l.address, c.address) << c.name;
    EXPECT_EQ(l.attempt, 17u) << c.name;
    ASSERT_TRUE(l.output) << c.name;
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
  wa.run(a.handle);
  auto b = start(1);
  wb.run(b.handle);
  ASSERT_TRUE(wa.opened && wb.opened);
  EXPECT_EQ(server.logins(), 1);  // two tabs, one SSH connection

  auto own = start(std::nullopt);
  Watch wo;
  wo.run(own.handle);
  ASSERT_TRUE(wo.opened) << (wo.closed ? ssh::debug(*wo.closed) : "");
  EXPECT_EQ(server.logins(), 2);
}

// The sshd serving every connection, and the processes it forked for each of them.
std::vector<pid_t> children_of(pid_t pid) {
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
  for (pid_t p : sessions) ::kill(p, SIGKILL);
  Watch dropped;
  dropped.run(l.handle);
  ASSERT_TRUE(dropped.closed);
  EXPECT_TRUE(remote::retryable(*dropped.closed)) << ssh::debug(*dropped.closed);
  retry.closed(*dropped.closed, true, true);
  ASSERT_TRUE(retry.waiting());

  // It comes back on the same port; the countdown ends and the tab reconnects.
  t::Process again({"/usr/sbin/sshd", "-D", "-e", "-f", (server.sshd.dir() / "sshd_config").string()},
                   server.sshd.dir() / "sshd-again.log");
  ASSERT_TRUE(t::wait_for_port(server.sshd.port())) << again.log();
  fire();
  EXPECT_EQ(reconnects, 1);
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
