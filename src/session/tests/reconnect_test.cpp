/*
 * Drives a Reconnector through the events of a tab's sessions and checks the lines it writes, the
 * countdowns it starts and the reconnects it asks for. No clock runs and nothing connects:
 * countdowns are recorded in a list and fired by hand, and the reconnect hook only counts. Each
 * session is announced with adopted(), may reach connected(), and ends in closed(), which either
 * goes on with the run of attempts or prints a hint. The attempt count outlives single sessions,
 * so the order of these calls decides what a test sees.
 */
#include "session/remote/reconnect.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "i18n/i18n.hpp"

namespace tarnwick::session::remote {
namespace {

namespace close = ssh::close;
using ssh::CloseReason;

// Wraps a reason as the failure of a jump host. The Box is needed because a CloseReason cannot
// directly contain another one.
CloseReason hop(CloseReason inner) {
  return close::Hop{"jump", 4, ssh::Box<CloseReason>(std::move(inner))};
}

// Broken, stalled or refused connections are worth another try; a deliberate end or a rejected
// login is not. A hop is judged by the reason inside it, at any depth: a time-out within two hops
// is retried, a failed login within one is not.
TEST(Retryable, Reasons) {
  struct Case {
    const char* name;
    CloseReason reason;
    bool retry;
  };
  const Case cases[] = {
      {"lost", close::ConnectionLost{}, true},
      {"timed out", close::TimedOut{20}, true},
      {"login dropped", close::LoginDropped{}, true},
      {"login stalled", close::LoginStalled{20}, true},
      {"unreachable", close::Unreachable{ssh::Unreachable::Refused, ""}, true},
      {"closed early", close::ClosedEarly{}, true},
      {"proxy failed", close::ProxyFailed{"502"}, true},
      {"jump failed", close::JumpFailed{"x"}, true},
      {"error", close::Error{"connection lost"}, true},
      {"exited", close::Exited{0}, false},
      {"by user", close::ByUser{}, false},
      {"auth failed", close::AuthFailed{}, false},
      {"host key rejected", close::HostKeyRejected{}, false},
      {"not ssh", close::NotSsh{}, false},
      {"device", close::Device{ssh::DeviceProblem::Gone, ""}, false},
      {"proxy auth", close::ProxyAuthFailed{}, false},
      {"hop lost", hop(close::ConnectionLost{}), true},
      {"hop in hop lost", hop(hop(close::TimedOut{5})), true},
      {"hop auth failed", hop(close::AuthFailed{}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(retryable(c.reason), c.retry) << c.name;
}

// Fired by hand: the tab's event loop stands in as a list of countdowns.
struct FakeTimers {
  // Shared by the list and the handle, so a test can still look at a countdown after its owner has
  // dropped it.
  struct Entry {
    std::chrono::seconds delay;
    std::function<void()> fire;
    bool alive = true;
  };
  // Dropping the handle is how a countdown is cancelled. It only clears the flag and leaves the
  // callback in place, so a test can still call it as a late timer would.
  struct Handle : Countdown {
    std::shared_ptr<Entry> e;
    ~Handle() override { e->alive = false; }
  };
  std::vector<std::shared_ptr<Entry>> started;

  StartTimer starter() {
    // The lambda keeps a pointer to this object, which therefore has to outlive the Reconnector.
    // The fixture's member does, as each test holds its Reconnector in a local variable.
    return [this](std::chrono::seconds d, std::function<void()> f) {
      auto e = std::make_shared<Entry>(Entry{d, std::move(f)});
      started.push_back(e);
      auto h = std::make_unique<Handle>();
      h->e = e;
      return h;
    };
  }
  // Fires the newest countdown if it is still running.
  bool fire_last() {
    if (started.empty() || !started.back()->alive) return false;
    // This own pointer stays valid if the callback starts another countdown and the list grows.
    auto e = started.back();
    e->fire();
    return true;
  }
};

class ReconnectorTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }

  std::unique_ptr<Reconnector> make() {
    // The hooks read and write the fixture's members when called, so a test may change `startup`
    // after making the Reconnector.
    return std::make_unique<Reconnector>(
        timers.starter(), RetryHooks{[this](const std::string& s) { lines.push_back(s); },
                                     [this] { ++reconnects; }, [this] { return startup; }});
  }
  // One connected session that then drops for `reason`.
  void up_then(Reconnector& r, const CloseReason& reason, bool enabled = true) {
    r.adopted(ssh::Sender<ssh::Command>{});
    r.connected();
    r.closed(reason, enabled, true);
  }
  // Empties the list as well, so the next check sees only lines written since.
  std::vector<std::string> take() { return std::exchange(lines, {}); }

  FakeTimers timers;
  std::vector<std::string> lines;
  int reconnects = 0;
  bool startup = false;
};

const std::string kHint = "Press Enter to reconnect.";

// A run has nine tries, after waits of 2, 5, 10, 20 and 30 s and then four of 60 s, 307 s in all.
// The tenth failure in a row ends it.
TEST_F(ReconnectorTest, DelaysGrowThenGiveUp) {
  auto r = make();
  up_then(*r, close::ConnectionLost{});
  EXPECT_EQ(take(),
            std::vector<std::string>{"Reconnecting in 2 s (try 1 of 9); press Esc to cancel."});
  ASSERT_TRUE(timers.fire_last());
  EXPECT_EQ(reconnects, 1);
  EXPECT_FALSE(r->waiting());

  // Each attempt that fails before connecting goes on with the run.
  const std::uint64_t expected[] = {5, 10, 20, 30, 60, 60, 60, 60};
  // Index 0 is already the second try, hence i + 2: the last round, with index 7, announces try 9
  // of 9 after 60 s.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    r->adopted(ssh::Sender<ssh::Command>{});
    r->closed(close::TimedOut{20}, true, true);
    ASSERT_EQ(timers.started.back()->delay.count(), static_cast<long>(expected[i]));
    EXPECT_EQ(take().back(), "Reconnecting in " + std::to_string(expected[i]) + " s (try " +
                                 std::to_string(i + 2) + " of 9); press Esc to cancel.");
    ASSERT_TRUE(timers.fire_last());
  }
  EXPECT_EQ(reconnects, 9);
  r->adopted(ssh::Sender<ssh::Command>{});
  r->closed(close::TimedOut{20}, true, true);
  EXPECT_EQ(take(), (std::vector<std::string>{"Reconnecting did not succeed.", kHint}));
  EXPECT_FALSE(r->waiting());
  // Giving up clears the count, so a later run would begin at the first try.
  EXPECT_EQ(r->state().attempts(), 0u);

  // After giving up, a failure of a session that never connected starts nothing.
  r->closed(close::ConnectionLost{}, true, true);
  EXPECT_EQ(take(), std::vector<std::string>{kHint});
  EXPECT_FALSE(r->waiting());
}

// Each row withholds one condition for a run: a session that was up, the setting, a place that can
// be reconnected to, or a reason worth retrying. The hint is separate from the run: it names the
// startup command if there is one, and is left out for a typed address.
TEST_F(ReconnectorTest, WhenNoRunStarts) {
  struct Case {
    const char* name;
    bool was_up;
    bool enabled;
    bool reconnectable;
    bool startup;
    CloseReason reason;
    std::vector<std::string> lines;
  };
  const std::string with_startup =
      "Press Enter to reconnect, Shift+Enter to reconnect without the startup command.";
  const Case cases[] = {
      {"first attempt refused",
       false,
       true,
       true,
       false,
       close::Unreachable{ssh::Unreachable::Refused, ""},
       {kHint}},
      {"switched off", true, false, true, false, close::ConnectionLost{}, {kHint}},
      {"auth failed", true, true, true, false, close::AuthFailed{}, {kHint}},
      {"user disconnected", true, true, true, true, close::ByUser{}, {with_startup}},
      {"host key changed",
       true,
       true,
       true,
       false,
       close::HostKeyChanged{ssh::KeyInfo{}, "/k", 3},
       {kHint}},
      {"typed address", true, true, false, false, close::ConnectionLost{}, {}},
  };
  // Each row gets a new Reconnector, so no run carries over, while the shared timer list must stay
  // empty through all rows.
  for (const auto& c : cases) {
    auto r = make();
    startup = c.startup;
    r->adopted(ssh::Sender<ssh::Command>{});
    if (c.was_up) r->connected();
    r->closed(c.reason, c.enabled, c.reconnectable);
    EXPECT_EQ(take(), c.lines) << c.name;
    EXPECT_FALSE(r->waiting()) << c.name;
    EXPECT_TRUE(timers.started.empty()) << c.name;
  }
}

// The count is 1 after the drop and 2 after the failed attempt. connected() sets it to 0, so the
// next drop waits 2 s again instead of going on with the third delay, 10 s.
TEST_F(ReconnectorTest, ConnectingEndsTheRun) {
  auto r = make();
  up_then(*r, close::ConnectionLost{});
  timers.fire_last();
  r->adopted(ssh::Sender<ssh::Command>{});
  r->closed(close::TimedOut{5}, true, true);
  EXPECT_EQ(r->state().attempts(), 2u);
  timers.fire_last();
  r->adopted(ssh::Sender<ssh::Command>{});
  r->connected();
  EXPECT_EQ(r->state().attempts(), 0u);
  take();
  r->closed(close::ConnectionLost{}, true, true);
  EXPECT_EQ(take().front(), "Reconnecting in 2 s (try 1 of 9); press Esc to cancel.");
}

TEST_F(ReconnectorTest, EscDuringCountdown) {
  auto r = make();
  EXPECT_FALSE(r->cancel_retry());  // nothing waits: nothing written
  EXPECT_TRUE(take().empty());

  up_then(*r, close::ConnectionLost{});
  take();
  EXPECT_TRUE(r->cancel_retry());
  EXPECT_EQ(take(), (std::vector<std::string>{"Reconnecting cancelled.", kHint}));
  EXPECT_FALSE(r->waiting());
  EXPECT_FALSE(timers.fire_last());  // the countdown was dropped
  EXPECT_EQ(reconnects, 0);
  EXPECT_FALSE(r->cancel_retry());
}

// Once the countdown has fired there is no timer left to drop. Cancelling then has to reach the
// running attempt through the sender given to adopted(), so this test keeps the receiving end and
// reads the command.
TEST_F(ReconnectorTest, CancelStopsTheAttemptInFlight) {
  auto r = make();
  up_then(*r, close::ConnectionLost{});
  timers.fire_last();
  take();

  auto [tx, rx] = ssh::make_pipe<ssh::Command>();
  r->adopted(tx);
  EXPECT_TRUE(r->cancel_retry());
  EXPECT_EQ(take(), (std::vector<std::string>{"Reconnecting cancelled.", kHint}));
  auto sent = rx.try_pop();
  ASSERT_TRUE(sent);
  EXPECT_TRUE(std::holds_alternative<ssh::command::Disconnect>(*sent));

  // Its close, the echo of the cancel, neither schedules nor repeats the hint.
  r->closed(close::ByUser{}, true, true);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(r->waiting());
}

// The same unconnected session as in the previous test, but outside a run: cancel_retry() reports
// that it did nothing, and no Disconnect is sent.
TEST_F(ReconnectorTest, FirstSessionIsNeverStoppedByEsc) {
  auto r = make();
  auto [tx, rx] = ssh::make_pipe<ssh::Command>();
  r->adopted(tx);
  EXPECT_FALSE(r->cancel_retry());
  EXPECT_FALSE(rx.try_pop());
}

TEST_F(ReconnectorTest, RetryNowAndRetryFailed) {
  auto r = make();
  r->retry_now();
  r->retry_failed();
  EXPECT_EQ(reconnects, 0);
  EXPECT_TRUE(take().empty());

  up_then(*r, close::ConnectionLost{});
  // Does the work of the countdown at once: one reconnect, and nothing left waiting.
  r->retry_now();  // woke up during the countdown
  EXPECT_EQ(reconnects, 1);
  EXPECT_FALSE(r->waiting());
  take();

  // The shell could not even start the attempt: the run goes on without a close reason.
  r->retry_failed();
  EXPECT_EQ(take(),
            std::vector<std::string>{"Reconnecting in 5 s (try 2 of 9); press Esc to cancel."});
  EXPECT_TRUE(r->waiting());
  // The count stands at 2 here, so seven more failures bring it to 9, the last try allowed. The
  // call after that gives up.
  for (int i = 0; i < 7; ++i) r->retry_failed();
  EXPECT_EQ(r->state().attempts(), 9u);
  take();
  r->retry_failed();
  EXPECT_EQ(take(), (std::vector<std::string>{"Reconnecting did not succeed.", kHint}));
  EXPECT_FALSE(r->waiting());
}

TEST_F(ReconnectorTest, CountdownOfAGoneTabDoesNothing) {
  auto r = make();
  up_then(*r, close::ConnectionLost{});
  auto entry = timers.started.back();
  // A copy of the callback, called after the Reconnector is destroyed. It must notice by itself
  // that its owner is gone, since dropping the handle does not disarm it.
  auto fire = entry->fire;
  r.reset();
  EXPECT_FALSE(entry->alive);
  fire();  // a timer that fires late anyway
  EXPECT_EQ(reconnects, 0);
}

TEST_F(ReconnectorTest, ReconnectionReplacesTheCountdown) {
  auto r = make();
  up_then(*r, close::ConnectionLost{});
  // Adopting a session drops the pending countdown; otherwise it would fire later and start a
  // second attempt beside this one.
  r->adopted(ssh::Sender<ssh::Command>{});  // Enter pressed during the countdown
  EXPECT_FALSE(r->waiting());
  EXPECT_FALSE(timers.fire_last());
  EXPECT_EQ(r->state().attempts(), 1u);  // the run goes on until a session connects
}

}  // namespace
}  // namespace tarnwick::session::remote
