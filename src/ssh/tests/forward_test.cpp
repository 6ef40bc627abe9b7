/*
 * Drives port forwards through a real sshd and checks the bytes, counters and errors that a user
 * would see. Three kinds are covered: a local port to a fixed target, a local port that speaks
 * SOCKS5, and a port on the server that leads back to a target here. Each check connects as an
 * ordinary TCP client, compares what comes back, closes, and then waits for the forward's shared
 * stats to settle, since the relaying goes on outside the test's thread. The handle owns the
 * listener, so moving it into a scope that ends is how the tests stop a forward.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "fake_peer.hpp"
#include "server.hpp"
#include "ssh/connection.hpp"

namespace tarnwick::ssh::test {
namespace {

using std::chrono::milliseconds;

// Bytes are read as unsigned char so that each formats as 0 to 255 in two digits: the bytes 5 and
// 255 give "05ff".
std::string hex(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += fmt::format("{:02x}", c);
  return out;
}

std::string socks_connect_ipv4(int port) {
  std::string r = {5, 1, 0, 1, 127, 0, 0, 1};
  r += static_cast<char>(port >> 8);
  r += static_cast<char>(port & 0xff);
  return r;
}

TEST(Forward, LocalToAFixedTarget) {
  Server s;
  t::EchoServer echo;
  auto f = s.connection.forward(
      "127.0.0.1", 0, forward_to::Fixed{"127.0.0.1", static_cast<std::uint16_t>(echo.port())});
  ASSERT_TRUE(f) << f.error().message();
  EXPECT_EQ(f->local_address(), "127.0.0.1");
  ASSERT_NE(f->local_port(), 0);
  auto& stats = *f->stats();
  // Two connections in turn show that the listener outlives its first client. Each sends 4 +
  // 300000 bytes and gets them all back, hence 300004 per round in both directions.
  for (int round = 0; round < 2; ++round) {
    int fd = t::connect_local(f->local_port());
    ASSERT_GE(fd, 0);
    std::string big(300000, 'q');
    ASSERT_TRUE(t::write_all(fd, "ping" + big));
    EXPECT_EQ(t::read_exact(fd, 4 + big.size()), "ping" + big);
    ::close(fd);
  }
  // The counters are compared only once no connection is open; before that the relay may still be
  // finishing the last one.
  ASSERT_TRUE(eventually([&] { return stats.open == 0; }));
  EXPECT_EQ(stats.total, 2u);
  EXPECT_EQ(stats.up, 2 * 300004u);
  EXPECT_EQ(stats.down, 2 * 300004u);
  EXPECT_EQ(stats.failed, 0u);

  // The same port again is in use: the system's error comes back unchanged.
  auto again = s.connection.forward("127.0.0.1", f->local_port(), forward_to::Socks{});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), std::errc::address_in_use);

  // A target that says much and hangs up: every byte comes before the end.
  std::string said;
  // Numbered lines make lost or swapped pieces show up in the comparison, which a single repeated
  // byte would not.
  for (int i = 0; said.size() < 1000000; ++i) said += std::to_string(i) + "\n";
  FakePeer talks(said, true);
  auto told = s.connection.forward(
      "127.0.0.1", 0, forward_to::Fixed{"127.0.0.1", static_cast<std::uint16_t>(talks.port())});
  ASSERT_TRUE(told);
  int heard = t::connect_local(told->local_port());
  // Asks for one byte more than was said, so a surplus byte would show as a longer result.
  auto got = t::read_exact(heard, said.size() + 1);
  EXPECT_EQ(got.size(), said.size());
  EXPECT_TRUE(got == said);
  ::close(heard);

  // A target the server cannot reach: a plain close, counted as failed, and kept as the last
  // failure with its target for the panel to show.
  const auto closed_port = static_cast<std::uint16_t>(t::free_port());
  auto nowhere = s.connection.forward("127.0.0.1", 0, forward_to::Fixed{"127.0.0.1", closed_port});
  // Listening succeeds although nothing answers at the target; the failure appears only when a
  // client connects.
  ASSERT_TRUE(nowhere);
  EXPECT_FALSE(nowhere->stats()->last_failure());
  int fd = t::connect_local(nowhere->local_port());
  EXPECT_EQ(t::read_exact(fd, 1, milliseconds(5000)), "");
  ::close(fd);
  ASSERT_TRUE(eventually([&] { return nowhere->stats()->failed == 1; }));
  EXPECT_EQ(nowhere->stats()->open, 0u);
  auto last = nowhere->stats()->last_failure();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->target, "127.0.0.1:" + std::to_string(closed_port));
  EXPECT_TRUE(last->refused) << last->detail;

  // Dropping the handle cuts a running connection and frees the port.
  fd = t::connect_local(f->local_port());
  // One byte there and back proves that the connection is being relayed before the handle goes.
  ASSERT_TRUE(t::write_all(fd, "x"));
  EXPECT_EQ(t::read_exact(fd, 1), "x");
  // Read before the move below, after which f no longer holds the forward.
  int port = f->local_port();
  { auto dropped = std::move(f); }
  EXPECT_EQ(t::read_exact(fd, 1, milliseconds(3000)), "");
  ::close(fd);
  EXPECT_LT(t::connect_local(port), 0);
}

TEST(Forward, DynamicSocks) {
  Server s;
  t::EchoServer echo;
  auto f = s.connection.forward("127.0.0.1", 0, forward_to::Socks{});
  ASSERT_TRUE(f);
  int port = f->local_port();

  // A real client, naming the target host for the server to resolve.
  t::TempDir web;
  t::write_file(web / "hello.txt", "hello through socks\n", fs::perms(0644));
  int http = t::free_port();
  t::Process server({"/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1",
                     std::to_string(http), "--directory", web.path().string()},
                    web / "server.log");
  ASSERT_TRUE(t::wait_for_port(http));
  auto got = t::run({"curl", "-s", "--max-time", "20", "--socks5-hostname",
                     "127.0.0.1:" + std::to_string(port),
                     "http://localhost:" + std::to_string(http) + "/hello.txt"});
  EXPECT_EQ(got.exit_code, 0) << got.output;
  EXPECT_EQ(got.output, "hello through socks\n");

  // Our own client to the echo server, then the requests that must be refused.
  struct Case {
    const char* name;
    // Sent in a single write, without waiting for the method reply. In the first case the
    // greeting, the request and the payload "abc" arrive together, so the forward must keep what
    // follows the request and relay it.
    std::string send;
    // For the first case: 0500 accepts the method, the next ten bytes report success with a zero
    // address and port, and 616263 is "abc" echoed. In the refusals the second byte of the last
    // reply tells why: 07 for the command, 08 for the address type, 05 for a refused target.
    std::string reply_hex;  // what comes back before the close
    bool relays;
  } cases[] = {
      {"connect by address", std::string{5, 1, 0} + socks_connect_ipv4(echo.port()) + "abc",
       "0500"
       "05000001000000000000"
       "616263",
       true},
      {"only a login offered", {5, 1, 2}, "05ff", false},
      {"no methods at all", {5, 0}, "05ff", false},
      {"bind request", std::string{5, 1, 0} + std::string{5, 2, 0, 1, 127, 0, 0, 1, 0, 80},
       "0500"
       "05070001000000000000",
       false},
      {"unknown address type", std::string{5, 1, 0} + std::string{5, 1, 0, 9},
       "0500"
       "05080001000000000000",
       false},
      {"not socks5", {4, 1, 0, 80}, "", false},
      {"target refused", std::string{5, 1, 0} + socks_connect_ipv4(t::free_port()),
       "0500"
       "05050001000000000000",
       false},
  };
  // The running count starts from whatever curl's connection left, and goes up by one for each
  // case that does not relay.
  std::uint64_t failed = f->stats()->failed;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = t::connect_local(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(t::write_all(fd, c.send));
    // Two hex digits make a byte: "05ff" asks for 2. An empty reply asks for 0, which leaves only
    // the close to check.
    std::size_t want = c.reply_hex.size() / 2;
    EXPECT_EQ(hex(t::read_exact(fd, want)), c.reply_hex);
    if (!c.relays) {
      EXPECT_EQ(t::read_exact(fd, 1, milliseconds(5000)), "") << "closed after the reply";
      ++failed;
      // Waiting here keeps the cases apart: the next connection starts only once this failure has
      // been counted.
      EXPECT_TRUE(eventually([&] { return f->stats()->failed == failed; }));
    }
    ::close(fd);
  }
  EXPECT_TRUE(eventually([&] { return f->stats()->open == 0; }));
}

}  // namespace
}  // namespace tarnwick::ssh::test

namespace tarnwick::ssh::test {
namespace {

// Asks the server to listen on a port of its choice and lead it to the target on this side. No
// answer within 20 seconds is reported as Closed, so that error alone does not prove that the
// connection ended.
base::Result<RemoteForwarding, RemoteForwardError> remote(const Connection& c, int target) {
  auto answer = c.forward_remote("127.0.0.1", 0, "127.0.0.1", static_cast<std::uint16_t>(target));
  auto got = answer.wait_for(std::chrono::seconds(20));
  if (!got) return base::err(RemoteForwardError::Closed);
  return std::move(*got);
}

TEST(RemoteForward, ServerSideConnectionsReachTheTarget) {
  Server s;
  t::EchoServer echo;
  auto f = remote(s.connection, echo.port());
  ASSERT_TRUE(f) << text(f.error());
  // Asked for port 0: the port the server reported is the one it listens on.
  ASSERT_NE(f->port(), 0);
  for (int round = 0; round < 2; ++round) {
    // The server runs on this machine, so its listening port can be reached from here as one of
    // its own clients would.
    int fd = t::connect_local(f->port());
    ASSERT_GE(fd, 0);
    std::string big(200000, 'r');
    ASSERT_TRUE(t::write_all(fd, "pong" + big));
    EXPECT_EQ(t::read_exact(fd, 4 + big.size()), "pong" + big);
    ::close(fd);
  }
  auto& stats = *f->stats();
  ASSERT_TRUE(eventually([&] { return stats.open == 0; }));
  EXPECT_EQ(stats.total, 2u);
  EXPECT_EQ(stats.up, 2 * 200004u);
  EXPECT_EQ(stats.down, 2 * 200004u);

  // A target that refuses: the server's client is turned away, one failure counted.
  auto nowhere = remote(s.connection, t::free_port());
  // The server agrees to listen without the target being tried; the refusal comes with the first
  // client.
  ASSERT_TRUE(nowhere);
  int fd = t::connect_local(nowhere->port());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(t::read_exact(fd, 1, milliseconds(5000)), "");
  ::close(fd);
  ASSERT_TRUE(eventually([&] { return nowhere->stats()->failed == 1; }));
  EXPECT_EQ(nowhere->stats()->open, 0u);
  auto last = nowhere->stats()->last_failure();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->refused) << last->detail;

  // Dropping the handle makes the server stop listening.
  int port = f->port();
  { auto dropped = std::move(f); }
  // Polled, unlike the local forward's port: it is the server that has to stop listening, in its
  // own time. An attempt that still connects is closed before the next one.
  EXPECT_TRUE(eventually([&] {
    int c = t::connect_local(port);
    if (c >= 0) ::close(c);
    return c < 0;
  }));
}

TEST(RemoteForward, RefusedByTheServer) {
  // With this setting sshd allows local forwards only, so the request to listen is turned down
  // while the connection itself stays up.
  Server s(t::SshdOptions{.config = {"AllowTcpForwarding local"}});
  auto f = remote(s.connection, 9);
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error(), RemoteForwardError::Refused);
  EXPECT_STREQ(text(f.error()), "the server refused to listen");
  // After the connection ended, asking again says so.
  s.connection.disconnect();
  // The second request must meet a connection that has already ended, or it could get a different
  // answer.
  ASSERT_TRUE(eventually([&] { return s.connection.is_closed(); }));
  auto late = remote(s.connection, 9);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), RemoteForwardError::Closed);
}

}  // namespace
}  // namespace tarnwick::ssh::test
