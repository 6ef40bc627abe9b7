// The lease follower every pooled-connection tab shares, over a real sshd: a lease that comes
// up, one the user gave up while it was on its way, and the rule that a tab without a saved
// connection is never reconnected.

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "session/tests/remote_peers.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/ui_receiver.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content {
namespace {

using terminal_view::testing::await;

struct Follower : ::testing::Test {
  std::unique_ptr<session::test::Server> server;
  session::pool::Pool pool;
  Timing timing{std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                std::chrono::milliseconds(5)};
  std::vector<ContentEvent> events;
  int ready = 0;
  std::vector<std::string> failures;
  std::shared_ptr<session::pool::Shared> lease;
  std::unique_ptr<LeaseFollower> follower;

  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    server = std::make_unique<session::test::Server>();
    follower = std::make_unique<LeaseFollower>(
        "test panel", timing,
        LeaseFollower::Handlers{
            .report = [this](ContentEvent e) { events.push_back(std::move(e)); },
            .ready =
                [this](std::shared_ptr<session::pool::Shared> s) {
                  ++ready;
                  lease = std::move(s);
                  follower->connected(lease->conn);
                },
            .failed =
                [this](std::string text, const ssh::CloseReason& reason) {
                  failures.push_back(std::move(text));
                  lease.reset();
                  follower->fail(reason);
                },
            .changed = [] {},
        });
  }
  void TearDown() override {
    follower.reset();
    lease.reset();
  }
  LeaseStart start(std::optional<std::uint64_t> id = 5) {
    LeaseStart s;
    s.machine.id = id;
    s.machine.host = "127.0.0.1";
    s.login = server->auth();
    s.target = server->target();
    s.known_hosts = server->kh;
    s.pool = pool;
    s.attempt = 3;
    return s;
  }
  template <class E>
  int count() const {
    int n = 0;
    for (const auto& e : events) n += e.get<E>() != nullptr;
    return n;
  }
};

TEST_F(Follower, ALeaseComesUpWatchedAndItsLossStartsTheSchedule) {
  ASSERT_TRUE(follower->open(start()));
  ASSERT_TRUE(await([&] { return ready == 1; }, 15000));
  EXPECT_TRUE(connected(follower->phase()));
  EXPECT_TRUE(follower->watching());
  EXPECT_EQ(follower->generation(), 1u);
  EXPECT_EQ(count<ContentEvent::Connected>(), 1);

  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return !failures.empty(); }, 15000));
  EXPECT_EQ(failures.front(),
            "The server closed the connection: its SSH service stopped or restarted, or it ended "
            "this session.");
  EXPECT_FALSE(follower->watching());
  EXPECT_TRUE(follower->retry_pending());
  EXPECT_EQ(follower->note(), "Reconnecting in 2 s (try 1 of 9)");
  ASSERT_TRUE(await([&] { return count<ContentEvent::Reconnect>() == 1; }));
  EXPECT_EQ(follower->note(), "SSH \u00b7 Connecting");
  EXPECT_EQ(count<ContentEvent::SessionEnded>(), 1);
}

// A disconnect while the lease is on its way gives the lease up: its Ready never comes and
// the tab stays as the user left it.
TEST_F(Follower, ADisconnectWhileConnectingDropsTheLease) {
  ASSERT_TRUE(follower->open(start()));
  // The UI thread is not pumped meanwhile: the login's events, Ready among them, wait in the
  // stream for a drain.
  ASSERT_TRUE(session::test::eventually([&] { return server->logins() >= 1; }));
  follower->disconnect();
  const auto* why = ended(follower->phase());
  ASSERT_TRUE(why);
  EXPECT_TRUE(why->is<ssh::close::ByUser>());
  // Every drain asked for before the disconnect runs before this.
  bool drained = false;
  ui::post_to_ui([&] { drained = true; });
  ASSERT_TRUE(await([&] { return drained; }));
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(ended(follower->phase()));
}

TEST_F(Follower, WithoutASavedConnectionNothingIsLeasedOrRetried) {
  EXPECT_FALSE(follower->open(start(std::nullopt)));
  follower->fail(ssh::close::ConnectionLost{});
  EXPECT_FALSE(follower->retry_pending());
  EXPECT_FALSE(follower->note());
  EXPECT_EQ(follower->tries(), 0u);
  EXPECT_FALSE(follower->reconnect(start(std::nullopt)) && follower->retry_pending());
}

}  // namespace
}  // namespace tarnwick::content
