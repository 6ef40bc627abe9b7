#include <gtest/gtest.h>

#include "server.hpp"
#include "ssh/connect.hpp"
#include "ssh/connection.hpp"

namespace tarnwick::ssh::test {
namespace {

// Everything a shell said, in order.
struct ShellLog {
  bool opened_first = false;
  int events = 0;
  std::string out;
  std::optional<CloseReason> closed;
};

// Reads until `needle` shows up in the output (or the shell ends).
bool read_until(Receiver<ShellEvent>& rx, ShellLog& log, const std::string& needle) {
  if (log.out.find(needle) != std::string::npos) return true;
  return pop_until(rx, [&](ShellEvent& e) {
    if (log.events++ == 0) log.opened_first = std::holds_alternative<shell_event::Opened>(e);
    if (auto* o = std::get_if<shell_event::Output>(&e))
      log.out.append(o->bytes.begin(), o->bytes.end());
    if (auto* c = std::get_if<shell_event::Closed>(&e)) log.closed = c->reason;
    return log.closed || log.out.find(needle) != std::string::npos;
  });
}

void type(ShellHandle& h, const std::string& s) { h.commands.send(command::Input{bytes_of(s)}); }

TEST(Shell, SizeTermResizeAndExitStatus) {
  Server s;
  auto h = s.connection.shell(80, 24);
  // Sent before the shell is open: carried out in order once it is.
  type(h, "stty size; echo \"T=$TERM\"\n");
  h.commands.send(command::Break{});
  h.commands.send(command::Hex{true});
  ShellLog log;
  ASSERT_TRUE(read_until(h.events, log, "T=xterm-256color")) << log.out;
  EXPECT_TRUE(log.opened_first);
  EXPECT_NE(log.out.find("24 80"), std::string::npos) << log.out;
  h.commands.send(command::Resize{132, 43});
  type(h, "stty size\n");
  ASSERT_TRUE(read_until(h.events, log, "43 132")) << log.out;
  type(h, "exit 7\n");
  read_until(h.events, log, "\x01never");
  ASSERT_TRUE(log.closed);
  EXPECT_EQ(*log.closed, CloseReason(close::Exited{7})) << debug(*log.closed);
  // The stream ends right after the last event.
  EXPECT_FALSE(h.events.pop_for(std::chrono::seconds(2)));
}

TEST(Shell, HowAShellEnds) {
  Server s;
  struct Case {
    const char* name;
    std::function<void(ShellHandle&)> end;
    CloseReason want;
  } cases[] = {
      {"killed by a signal", [](ShellHandle& h) { type(h, "kill -9 $$\n"); },
       close::Exited{std::nullopt}},
      {"disconnect", [](ShellHandle& h) { h.commands.send(command::Disconnect{}); },
       close::ByUser{}},
      {"every command sender dropped", [](ShellHandle& h) { h.commands = {}; }, close::ByUser{}},
  };
  // All at once on one connection: each shell takes a while to start on a loaded machine.
  std::vector<ShellHandle> shells;
  for (std::size_t i = 0; i < std::size(cases); ++i) shells.push_back(s.connection.shell(80, 24));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ShellLog log;
    type(shells[i], "echo READY-$((40+2))\n");
    ASSERT_TRUE(read_until(shells[i].events, log, "READY-42")) << log.out;
    cases[i].end(shells[i]);
    read_until(shells[i].events, log, "\x01never");
    ASSERT_TRUE(log.closed);
    EXPECT_EQ(*log.closed, cases[i].want) << debug(*log.closed);
  }
  EXPECT_FALSE(s.connection.is_closed());
}

TEST(Shell, RefusedChannel) {
  Server s(t::SshdOptions{.config = {"MaxSessions 0"}});
  auto h = s.connection.shell(80, 24);
  ShellLog log;
  read_until(h.events, log, "\x01never");
  ASSERT_TRUE(log.closed);
  EXPECT_EQ(*log.closed, CloseReason(close::ChannelRefused{}));
  EXPECT_EQ(log.events, 1);
}

// The direct session: login, shell and relay behind one command and event pair.
struct SessionLog {
  std::vector<std::string> kinds;
  std::string out;
  std::optional<CloseReason> closed;
};

bool read_session(Receiver<Event>& rx, SessionLog& log, const std::string& needle,
                  std::function<void(Event&)> answer = {}) {
  if (!needle.empty() && log.out.find(needle) != std::string::npos) return true;
  return pop_until(rx, [&](Event& e) {
    std::string d = debug(e);
    log.kinds.push_back(d.substr(0, d.find_first_of("({ ")));
    if (answer) answer(e);
    if (auto* o = std::get_if<event::Output>(&e)) log.out.append(o->bytes.begin(), o->bytes.end());
    if (auto* c = std::get_if<event::Closed>(&e)) log.closed = c->reason;
    return log.closed || (!needle.empty() && log.out.find(needle) != std::string::npos);
  });
}

TEST(DirectSession, TypedDuringLoginArrivesInOrder) {
  t::Sshd sshd;
  Hosts hosts;
  hosts.trust(sshd);
  auto h = connect(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, 80, 24);
  // In order at the shell: the first line, then the new size, then the rest (the shell may
  // read its input only after the resize, so the first line does not ask for the size).
  h.commands.send(command::Input{bytes_of("echo FIRST-$((1))\n")});
  h.commands.send(command::Resize{120, 40});
  h.commands.send(command::Input{bytes_of("echo SECOND-$((2)); stty size; exit 3\n")});
  SessionLog log;
  read_session(h.events, log, "");
  ASSERT_TRUE(log.closed) << log.out;
  EXPECT_EQ(*log.closed, CloseReason(close::Exited{3})) << debug(*log.closed);
  auto first = log.out.find("FIRST-1"), second = log.out.find("SECOND-2");
  ASSERT_NE(first, std::string::npos) << log.out;
  ASSERT_NE(second, std::string::npos) << log.out;
  EXPECT_LT(first, second);
  EXPECT_NE(log.out.find("40 120", second), std::string::npos) << log.out;
  ASSERT_GE(log.kinds.size(), 3u);
  EXPECT_EQ(log.kinds.front(), "Connecting");
  EXPECT_EQ(log.kinds[log.kinds.size() - 1], "Closed");
  EXPECT_NE(std::find(log.kinds.begin(), log.kinds.end(), "Opened"), log.kinds.end());
}

TEST(DirectSession, DisconnectDuringTheHostKeyQuestion) {
  t::Sshd sshd;
  Hosts hosts;  // the host is unknown: its key is put to the user
  auto h = connect(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, 80, 24);
  SessionLog log;
  std::optional<base::Reply<bool>> held;
  ASSERT_TRUE(pop_until(h.events, [&](Event& e) {
    if (auto* k = std::get_if<event::HostKey>(&e)) {
      held = std::move(k->reply);
      return true;
    }
    return false;
  }));
  h.commands.send(command::Disconnect{});
  read_session(h.events, log, "");
  ASSERT_TRUE(log.closed);
  EXPECT_EQ(*log.closed, CloseReason(close::ByUser{}));
  EXPECT_EQ(log.kinds.back(), "Closed");
  // The attempt notices that nobody waits for it and stops waiting for the answer.
  EXPECT_TRUE(eventually([&] { return !held->receiver_alive(); })) << "the attempt was given up";
}

}  // namespace
}  // namespace tarnwick::ssh::test
