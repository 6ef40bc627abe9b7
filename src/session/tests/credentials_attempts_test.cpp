#include <gtest/gtest.h>

#include "session/tests/broker_fixture.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;
using namespace credentials;
using config::settings::LockAfter;
using test::Broker;

config::Connection conn(std::uint64_t id, config::AuthKind auth = config::AuthKind::Password) {
  config::Connection c;
  c.id = id;
  c.host = "h";
  c.user = "alice";
  c.ssh()->auth = auth;
  return c;
}

track::Remember typed(std::string_view s) { return track::Remember{base::SecretBytes(s)}; }

TEST(BrokerIdleLock, CountsWholeSecondsSinceTheLastUse) {
  struct Case {
    LockAfter setting;
    std::chrono::milliseconds idle;
    bool locks;
  } cases[] = {
      {LockAfter::FiveMinutes, 299900ms, false}, {LockAfter::FiveMinutes, 300s, true},
      {LockAfter::ThirtyMinutes, 1799s, false},  {LockAfter::ThirtyMinutes, 1800s, true},
      {LockAfter::TwoHours, 7200s, true},        {LockAfter::EightHours, 28799s, false},
      {LockAfter::EightHours, 28800s, true},     {LockAfter::EveryUse, 0s, true},
      {LockAfter::OnExit, 1000h, false},
  };
  for (const auto& c : cases) {
    Broker b;
    auto broker = b.open();
    b.advance(c.idle);
    EXPECT_EQ(broker.tick(c.setting), c.locks) << c.idle.count();
    EXPECT_EQ(broker.unlocked(), !c.locks);
  }
  // Never idle-locked, the vault still locks on request and with the screen.
  Broker b;
  auto broker = b.open();
  EXPECT_TRUE(broker.lock());
  EXPECT_FALSE(broker.lock());
  Broker::unlock(broker);
  EXPECT_TRUE(broker.lock_for_screen());
}

TEST(BrokerIdleLock, EveryUseWaitsForAPendingLogin) {
  Broker b;
  auto broker = b.open();
  auto c = conn(1);
  auto n = broker.track(c, typed("pw"));
  EXPECT_FALSE(broker.tick(LockAfter::EveryUse));
  EXPECT_FALSE(broker.lock_if_every_use(LockAfter::EveryUse));
  EXPECT_FALSE(broker.connected(n));
  EXPECT_FALSE(broker.lock_if_every_use(LockAfter::FiveMinutes));
  EXPECT_TRUE(broker.lock_if_every_use(LockAfter::EveryUse));
  Broker::unlock(broker);
  EXPECT_EQ(broker.saved_secret(c)->view(), "pw");
}

TEST(BrokerAttempts, ASecretThatCannotBeRememberedIsReported) {
  Broker b;
  auto broker = b.open();
  auto c = conn(1);

  // Locked when the login succeeds: nothing written, and the shell hears of it.
  auto n = broker.track(c, typed("pw"));
  broker.lock();
  auto lost = broker.connected(n);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->secret_id, "conn:1:password");
  EXPECT_EQ(lost->connection, 1u);
  EXPECT_FALSE(broker.vault()->contains("conn:1:password"));

  // Lent to a job: the same.
  Broker::unlock(broker);
  n = broker.track(c, typed("pw"));
  auto away = broker.lend();
  EXPECT_TRUE(broker.connected(n));
  broker.give_back(std::move(*away));

  // Aged out by the tick: the every-use lock is free again, and the late success is reported.
  n = broker.track(c, typed("pw"));
  b.advance(299s);
  EXPECT_FALSE(broker.tick(LockAfter::EveryUse));
  b.advance(1s);
  EXPECT_TRUE(broker.tick(LockAfter::EveryUse));
  EXPECT_EQ(broker.attempts(), 0u);
  Broker::unlock(broker);
  lost = broker.connected(n);
  ASSERT_TRUE(lost);
  EXPECT_FALSE(broker.vault()->contains("conn:1:password"));
  EXPECT_FALSE(broker.connected(n));  // reported once
}

TEST(BrokerAttempts, WhatEachKindDoesWhenTheLoginEnds) {
  Broker b;
  auto broker = b.open();
  auto own = conn(1);
  auto through_credential = conn(2);
  through_credential.ssh()->credential = 9;
  for (const auto* c : {&own, &through_credential}) {
    auto n = broker.track(*c, typed("old"));
    ASSERT_FALSE(broker.connected(n));
  }

  // Numbers count from 1 across kinds; Nothing records nothing.
  auto nothing = broker.track(own, track::Nothing{});
  EXPECT_EQ(nothing, 3u);
  EXPECT_EQ(broker.attempts(), 0u);
  EXPECT_FALSE(broker.connected(nothing));
  EXPECT_FALSE(broker.ended(nothing, true));

  // A rejected saved secret names its connection; a rejected typed one does not.
  auto saved = broker.track(own, track::Saved{});
  EXPECT_EQ(broker.ended(saved, true), std::optional<std::uint64_t>(1));
  auto remembering = broker.track(own, typed("new"));
  EXPECT_FALSE(broker.ended(remembering, true));
  EXPECT_EQ(broker.saved_secret(own)->view(), "old");

  // Forget drops a connection's own secret but leaves a shared credential's.
  for (const auto* c : {&own, &through_credential}) {
    auto n = broker.track(*c, track::Forget{});
    EXPECT_FALSE(broker.connected(n));
  }
  EXPECT_FALSE(broker.vault()->contains("conn:1:password"));
  EXPECT_TRUE(broker.vault()->contains("cred:9:password"));

  // Answered from the vault after all: retracked, the login only uses the saved one.
  auto n = broker.track(through_credential, typed("other"));
  broker.retrack(n, through_credential, track::Saved{});
  EXPECT_FALSE(broker.connected(n));
  EXPECT_EQ(broker.saved_secret(through_credential)->view(), "old");
}

TEST(BrokerLend, AScreenLockWhileLentLocksOnReturnOnce) {
  Broker b;
  auto broker = b.open();
  auto v = broker.lend();
  ASSERT_TRUE(v);
  EXPECT_TRUE(broker.lent());
  EXPECT_FALSE(broker.lend());
  EXPECT_FALSE(broker.lock_for_screen());
  EXPECT_TRUE(broker.give_back(std::move(*v)));
  EXPECT_FALSE(broker.unlocked());
  Broker::unlock(broker);
  v = broker.lend();
  EXPECT_FALSE(broker.give_back(std::move(*v)));
  EXPECT_TRUE(broker.unlocked());
}

TEST(BrokerFormSecret, UsedOnceAndOnlyWhileTheLoginKindIsUnchanged) {
  Broker b;
  auto broker = b.open();
  auto c = conn(1);
  EXPECT_TRUE(broker.set_form_secret(c, FormSecret{base::SecretBytes("typed"), true}, false));
  auto kept = broker.take_form_secret(c);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->secret.view(), "typed");
  EXPECT_TRUE(kept->remember);
  EXPECT_FALSE(broker.take_form_secret(c));

  broker.set_form_secret(c, FormSecret{base::SecretBytes("typed"), false}, false);
  auto keyed = conn(1, config::AuthKind::Key);
  EXPECT_FALSE(broker.take_form_secret(keyed));
  EXPECT_FALSE(broker.take_form_secret(c));  // gone, not kept for the old kind

  // Forgetting the old secret on the way.
  auto n = broker.track(c, typed("saved"));
  ASSERT_FALSE(broker.connected(n));
  EXPECT_TRUE(broker.set_form_secret(c, std::nullopt, true));
  EXPECT_FALSE(broker.vault()->contains("conn:1:password"));
}

}  // namespace
}  // namespace tarnwick::session
