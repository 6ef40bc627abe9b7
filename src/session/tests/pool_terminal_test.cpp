#include <gtest/gtest.h>

#include "session/remote/terminal.hpp"
#include "session/tests/remote_peers.hpp"
#include "ssh/tests/hostile_server.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::Server;

// Reads a session's events on the test thread the way a tab would.
struct Tab {
  explicit Tab(SessionHandle h) : handle(std::move(h)) {}
  SessionHandle handle;
  std::vector<std::string> kinds;  // login events and the rest, by name
  std::string output;
  std::optional<ssh::CloseReason> closed;

  void type(const std::string& s) {
    handle.commands.send(ssh::command::Input{std::vector<std::uint8_t>(s.begin(), s.end())});
  }
  template <class F>
  // The first bytes typed into a fresh shell channel can take the SSH layer several seconds to
  // pass on today, hence the generous limit.
  bool until(F done, std::chrono::seconds limit = 20s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && !closed && std::chrono::steady_clock::now() < end) {
      auto e = handle.events.pop_for(100ms);
      if (!e) continue;
      if (auto* o = std::get_if<ssh::event::Output>(&*e)) {
        output.append(o->bytes.begin(), o->bytes.end());
        continue;
      }
      if (std::holds_alternative<ssh::event::Opened>(*e)) kinds.push_back("Opened");
      if (std::holds_alternative<ssh::event::Connecting>(*e)) kinds.push_back("Connecting");
      if (std::holds_alternative<ssh::event::LoggingIn>(*e)) kinds.push_back("LoggingIn");
      if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
    }
    return done();
  }
  bool opened() {
    return until([&] { return !kinds.empty() && kinds.back() == "Opened"; });
  }
  bool shows(const std::string& text) {
    return until([&] { return output.find(text) != std::string::npos; });
  }
  bool ends() {
    return until([&] { return closed.has_value(); });
  }
};

TEST(PoolTerminal, TwoTabsShareOneConnection) {
  Server server;
  pool::Pool pool;
  Tab first(pool::terminal(pool, server.leasing(1), server.kh, 80, 24));
  ASSERT_TRUE(first.opened()) << (first.closed ? ssh::debug(*first.closed) : "");
  EXPECT_EQ(first.kinds, (std::vector<std::string>{"Connecting", "LoggingIn", "Opened"}));

  // The second tab of the same saved connection logs in no more.
  Tab second(pool::terminal(pool, server.leasing(1), server.kh, 80, 24));
  ASSERT_TRUE(second.opened());
  EXPECT_EQ(second.kinds, std::vector<std::string>{"Opened"});
  EXPECT_EQ(server.logins(1), 1);

  first.type("echo one-$((40+2))\n");
  second.type("echo two-$((40+3))\n");
  EXPECT_TRUE(first.shows("one-42"));
  EXPECT_TRUE(second.shows("two-43")) << second.output;
  EXPECT_EQ(first.output.find("two-43"), std::string::npos);

  // Closing one tab leaves the connection to the other; the last one disconnects it.
  first.handle.commands.send(ssh::command::Disconnect{});
  ASSERT_TRUE(first.ends());
  EXPECT_TRUE(first.closed->is<ssh::close::ByUser>()) << ssh::debug(*first.closed);
  second.type("echo still-$((1+1))\n");
  EXPECT_TRUE(second.shows("still-2"));
  EXPECT_EQ(server.ended(), 0);
  second.type("exit 3\n");
  ASSERT_TRUE(second.ends());
  EXPECT_EQ(*second.closed, ssh::CloseReason(ssh::close::Exited{3}));
  EXPECT_TRUE(eventually([&] { return server.ended() == 1; }, 20s)) << server.sshd.log();
  EXPECT_FALSE(pool.has_live(1, server.target(), ""));
}

TEST(PoolTerminal, WhatIsTypedWhileConnectingFollowsTheFirstSize) {
  Server server;
  pool::Pool pool;
  Tab tab(pool::terminal(pool, server.leasing(1), server.kh, 80, 24));
  tab.type("stty size; ");
  tab.handle.commands.send(ssh::command::Break{});  // means nothing to a shell
  tab.type("echo typed-$((2*3))\n");
  ASSERT_TRUE(tab.shows("typed-6")) << tab.output;
  EXPECT_NE(tab.output.find("24 80"), std::string::npos) << tab.output;
  tab.handle.commands.send(ssh::command::Resize{100, 30});
  tab.type("stty size\n");
  EXPECT_TRUE(tab.shows("30 100")) << tab.output;
}

TEST(PoolTerminal, EndsWithoutAShell) {
  Server server;
  struct Case {
    const char* name;
    Leasing leasing;
    bool (*expected)(const ssh::CloseReason&);
  };
  auto refused = server.leasing(2);
  refused.target.port = static_cast<std::uint16_t>(testing::free_port());
  // The terminal and shell requests still waiting when the connection goes hear "the channel
  // is closed" from the program itself: the end is the connection's, not those words.
  ssh::test::HostileServer cutting(ssh::test::HostileServer::Mode::CutAtTerminal);
  testing::write_file(server.kh.own,
                      server.sshd.known_hosts_line() + "\n" + cutting.known_hosts_line() + "\n");
  Leasing cut;
  cut.login = ssh::auth_data::Auto{};
  cut.target = {"127.0.0.1", "anyone", static_cast<std::uint16_t>(cutting.port())};
  cut.id = 3;
  Case cases[] = {
      {"nothing live to reuse", server.leasing(1, false),
       [](const ssh::CloseReason& r) { return r.is<ssh::close::ConnectionLost>(); }},
      {"refused", std::move(refused),
       [](const ssh::CloseReason& r) { return r.is<ssh::close::Unreachable>(); }},
      {"cut at the terminal request", std::move(cut),
       [](const ssh::CloseReason& r) { return r.is<ssh::close::ConnectionLost>(); }},
  };
  for (auto& c : cases) {
    pool::Pool pool;
    Tab tab(pool::terminal(pool, std::move(c.leasing), server.kh, 80, 24));
    ASSERT_TRUE(tab.ends()) << c.name;
    EXPECT_TRUE(c.expected(*tab.closed)) << c.name << ": " << ssh::debug(*tab.closed);
    // Closed is the last event: the stream ends right after it.
    EXPECT_FALSE(tab.handle.events.pop_for(200ms)) << c.name;
  }
}

TEST(PoolTerminal, ClosingWhileConnectingLeavesNothingBehind) {
  Server server;
  pool::Pool pool;
  {
    Tab tab(pool::terminal(pool, server.leasing(1), server.kh, 80, 24));
    tab.handle.commands.send(ssh::command::Disconnect{});
    ASSERT_TRUE(tab.ends());
    EXPECT_TRUE(tab.closed->is<ssh::close::ByUser>());
  }
  {
    // A tab that simply goes away counts as the user closing it.
    auto h = pool::terminal(pool, server.leasing(1), server.kh, 80, 24);
    h.commands = {};
    std::optional<ssh::CloseReason> closed;
    while (auto e = h.events.pop_for(5s))
      if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->is<ssh::close::ByUser>()) << ssh::debug(*closed);
  }
  // Whatever the abandoned logins got to, no connection stays: each one the server accepted
  // has ended.
  EXPECT_TRUE(eventually([&] { return server.ended() == server.logins(); })) << server.sshd.log();
  EXPECT_FALSE(pool.has_live(1, server.target(), ""));
}

TEST(PoolTerminal, ATabGoneBeforeItsLoginNeverLogsIn) {
  Server server;
  pool::Pool pool;
  // Nothing on file for the server: the login waits on the host-key question, and the tab goes
  // while it is asked. The answer then reaches an attempt that nobody waits for.
  tarnwick::testing::TempDir dir{"tarnwick-pool-unknown"};
  const ssh::KnownHosts unknown{dir.path() / "known_hosts", std::nullopt};
  auto h = pool::terminal(pool, server.leasing(1), unknown, 80, 24);
  std::optional<base::Reply<bool>> trust;
  while (!trust) {
    auto e = h.events.pop_for(20s);
    ASSERT_TRUE(e);
    if (auto* k = std::get_if<ssh::event::HostKey>(&*e)) trust = std::move(k->reply);
  }
  h.commands = {};
  std::optional<ssh::CloseReason> closed;
  while (!closed) {
    auto e = h.events.pop_for(20s);
    ASSERT_TRUE(e);
    if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
  }
  EXPECT_TRUE(closed->is<ssh::close::ByUser>()) << ssh::debug(*closed);
  trust->send(true);
  // Every connection the server saw has ended, logged in or not.
  EXPECT_TRUE(eventually([&] {
    return server.count("Connection closed by 127.0.0.1") + server.count("Connection reset by") +
               server.count("Disconnected from user") >=
           server.count("Connection from");
  })) << server.sshd.log();
  EXPECT_EQ(server.logins(), 0) << server.sshd.log();
  EXPECT_FALSE(pool.has_live(1, server.target(), ""));
}

TEST(PrivateTerminal, OwnConnectionEvenWhenAPooledOneExists) {
  Server server;
  pool::Pool pool;
  Tab pooled(pool::terminal(pool, server.leasing(1), server.kh, 80, 24));
  ASSERT_TRUE(pooled.opened());
  Tab own(pool::private_terminal(server.target(), server.auth(), server.kh, 80, 24));
  ASSERT_TRUE(own.opened()) << (own.closed ? ssh::debug(*own.closed) : "");
  EXPECT_EQ(own.kinds, (std::vector<std::string>{"Connecting", "LoggingIn", "Opened"}));
  EXPECT_EQ(server.logins(2), 2);
  own.type("exit\n");
  ASSERT_TRUE(own.ends()) << own.output;
  EXPECT_EQ(*own.closed, ssh::CloseReason(ssh::close::Exited{0}));
  EXPECT_TRUE(eventually([&] { return server.ended() == 1; }, 20s)) << server.sshd.log();
  EXPECT_TRUE(pool.has_live(1, server.target(), ""));
}

}  // namespace
}  // namespace tarnwick::session
