/*
 * Checks a channel for a single answer: one half sends, the other waits, polls or registers a
 * callback. Dropping either half must be noticed by the other, so that a waiter ends with nothing
 * and a sender learns that no one took the answer.
 */
#include "base/oneshot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tarnwick::base {
namespace {

TEST(OneShot, AnswerFromAnotherThreadReachesTheWaiter) {
  auto [reply, answer] = oneshot<std::string>();
  std::thread t([r = std::move(reply)]() mutable { EXPECT_TRUE(r.send("yes")); });
  EXPECT_EQ(answer.wait(), "yes");
  t.join();
}

TEST(OneShot, SecondAnswerIsRefused) {
  auto [reply, answer] = oneshot<int>();
  EXPECT_TRUE(reply.send(1));
  EXPECT_FALSE(reply.send(2));
  EXPECT_EQ(answer.wait(), 1);
}

TEST(OneShot, DroppingTheReplyCancelsTheWaiter) {
  auto [reply, answer] = oneshot<int>();
  // The closure does nothing but own the reply; its destruction is what cancels the waiter.
  std::thread t([r = std::move(reply)]() mutable { (void)r; });
  t.join();
  EXPECT_EQ(answer.wait(), std::nullopt);
}

TEST(OneShot, AnsweringAfterTheWaiterLeftReportsNoDelivery) {
  auto [reply, answer] = oneshot<int>();
  { auto gone = std::move(answer); }
  EXPECT_FALSE(reply.receiver_alive());
  EXPECT_FALSE(reply.send(5));
}

TEST(OneShot, OnReadyRunsOnceWithTheAnswerOrWithNothing) {
  std::optional<int> seen;
  int calls = 0;
  {
    auto [reply, answer] = oneshot<int>();
    answer.on_ready([&](std::optional<int> v) {
      seen = v;
      ++calls;
    });
    // The reply is dropped right after this too, but the final count of 2 shows that no second
    // call follows an answer.
    reply.send(9);
  }
  EXPECT_EQ(seen, 9);
  {
    auto [reply, answer] = oneshot<int>();
    answer.on_ready([&](std::optional<int> v) {
      seen = v;
      ++calls;
    });
  }  // reply dropped
  // `seen` still held 9 from the first block, so this proves that the callback ran with nothing.
  EXPECT_EQ(seen, std::nullopt);
  EXPECT_EQ(calls, 2);
}

TEST(OneShot, WaitForTimesOutWithoutAnAnswer) {
  auto [reply, answer] = oneshot<int>();
  // A timeout does not use up the receiver: the answer sent later still arrives.
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(5)), std::nullopt);
  EXPECT_FALSE(answer.ready());
  reply.send(3);
  EXPECT_EQ(answer.wait(), 3);
}

}  // namespace
}  // namespace tarnwick::base
