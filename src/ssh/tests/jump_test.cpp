/*
 * Opens one SSH connection through another and checks how the lifetimes of the two are tied. Each
 * test first logs in to a hop with via::Direct, then hands that live Connection to a second
 * attempt as via::Jump, so the hop must be connected before the jump starts. The flag in via::Jump
 * decides whether the hop ends along with the connection it carries.
 */
#include <gtest/gtest.h>

#include "harness.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::ssh::test {
namespace {

using std::chrono::milliseconds;

bool closes_within(const Connection& c, milliseconds limit) {
  return eventually([&] { return c.is_closed(); }, limit);
}

TEST(Jump, SecondServerThroughTheFirst) {
  t::Sshd first, second;
  Hosts hosts;
  t::write_file(hosts.kh.own, first.known_hosts_line() + "\n" + second.known_hosts_line() + "\n");

  // The second server's log runs on across both passes, so the expected count of accepted logins
  // grows with them: 1 in the first pass, 2 in the second.
  std::size_t logins = 0;
  for (bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "hop serves this connection alone" : "hop shared");
    ++logins;
    auto hop = drive(open_via(local_target(first.port()), key_auth(first.client_key()), hosts.kh,
                              via::Direct{}));
    ASSERT_TRUE(hop.connection);
    auto r = drive(open_via(local_target(second.port()), key_auth(second.client_key()), hosts.kh,
                            via::Jump{*hop.connection, alone}));
    ASSERT_TRUE(r.connection) << debug(r.failed.value_or(close::Error{""})) << first.log();
    EXPECT_EQ(r.connection->method(), LoginMethod::with_key(second.client_key()));
    // The second server saw its client come from the first one's forwarding.
    EXPECT_EQ(t::logged(second, "Accepted publickey", logins), logins) << second.log();
    r.connection->disconnect();
    EXPECT_TRUE(closes_within(*r.connection, milliseconds(2000)));
    if (alone) {
      EXPECT_TRUE(closes_within(*hop.connection, milliseconds(3000)));
    } else {
      // That something stays open cannot be polled for, so the test waits a fixed time before it
      // looks.
      std::this_thread::sleep_for(milliseconds(500));
      EXPECT_FALSE(hop.connection->is_closed());
      hop.connection->disconnect();
    }
  }
}

TEST(Jump, HopThatCannotReachTheTarget) {
  t::Sshd first;
  Hosts hosts;
  hosts.trust(first);
  auto hop = drive(
      open_via(local_target(first.port()), key_auth(first.client_key()), hosts.kh, via::Direct{}));
  ASSERT_TRUE(hop.connection);
  // No sshd is started for this port, and the failure has to come back as JumpFailed.
  auto r = drive(open_via(local_target(t::free_port()), auth_data::Auto{{}}, hosts.kh,
                          via::Jump{*hop.connection, false}));
  ASSERT_TRUE(r.failed);
  EXPECT_TRUE(r.failed->is<close::JumpFailed>()) << debug(*r.failed);
  // The hop itself goes on.
  EXPECT_FALSE(hop.connection->is_closed());
  hop.connection->disconnect();
}

}  // namespace
}  // namespace tarnwick::ssh::test
