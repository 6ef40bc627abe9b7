/*
 * Exercises the queue that hands items between threads, first with default-built channels and then
 * with a cap on the bytes queued. The first group covers order, the waker and closing; the capped
 * one covers how a producer is held back, refused or told of new space. Where two threads meet,
 * the expectations hold whichever runs first, so no test sleeps to force an order.
 */
#include "base/channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::base {
namespace {

// The counter is atomic so that a wake may come from whichever thread pushes.
struct CountingWaker : Waker {
  std::atomic<int> wakes{0};
  void wake() override { ++wakes; }
};

TEST(Channel, ManyProducersLoseNothingAndKeepEachProducersOrder) {
  Channel<std::pair<int, int>> ch;
  constexpr int kProducers = 8, kEach = 5000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) ch.push({p, i});
    });
  std::vector<int> next(kProducers, 0);
  int received = 0;
  while (received < kProducers * kEach) {
    auto item = ch.pop();
    ASSERT_TRUE(item);
    // Producers may interleave freely, but the items of one must arrive as 0, 1, 2 and so on, so a
    // lost, repeated or swapped item shows up here.
    EXPECT_EQ(item->second, next[item->first]++) << "producer " << item->first;
    ++received;
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(ch.size(), 0u);
}

TEST(Channel, WakesOncePerBatchNotPerItem) {
  Channel<int> ch;
  auto waker = std::make_shared<CountingWaker>();
  ch.set_waker(waker);
  for (int i = 0; i < 100; ++i) ch.push(i);
  EXPECT_EQ(waker->wakes, 1);
  EXPECT_EQ(ch.drain().size(), 100u);
  ch.push(1);
  ch.push(2);
  EXPECT_EQ(waker->wakes, 2) << "a drain re-arms the waker";
  EXPECT_EQ(ch.drain().size(), 2u);
  EXPECT_TRUE(ch.drain().empty());
}

TEST(Channel, WakerAttachedLateSeesQueuedItems) {
  Channel<int> ch;
  ch.push(7);
  auto waker = std::make_shared<CountingWaker>();
  // The push came before there was a waker to call, so attaching it has to deliver the wake
  // itself.
  ch.set_waker(waker);
  EXPECT_EQ(waker->wakes, 1);
}

TEST(Channel, CloseWakesBlockedConsumerAndRefusesPushes) {
  Channel<int> ch;
  ch.push(1);
  std::thread consumer([&] {
    // The item queued before the close still arrives; the second pop returns nothing whether it
    // was already blocked or starts after the close.
    EXPECT_EQ(ch.pop(), 1);
    EXPECT_EQ(ch.pop(), std::nullopt) << "closed and empty";
  });
  ch.close();
  consumer.join();
  EXPECT_FALSE(ch.push(2));
  int item = 3;
  EXPECT_FALSE(ch.try_push(item));
}

TEST(Channel, ItemsQueuedBeforeCloseCanStillBeDrained) {
  Channel<int> ch;
  ch.push(1);
  ch.push(2);
  ch.close();
  EXPECT_EQ(ch.drain(), (std::vector<int>{1, 2}));
}

TEST(ByteChannel, ProducerWaitsAtTheCapUntilTheConsumerDrains) {
  auto ch = make_byte_channel<std::string>(1000);
  std::atomic<int> pushed{0};
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) {
      ch->push(std::string(100, 'x'));
      ++pushed;
    }
  });
  // The producer can queue at most ten chunks of 100 bytes before it has to wait.
  while (pushed < 10) std::this_thread::yield();
  std::size_t total = 0, max_queued = 0;
  while (total < 100 * 100) {
    // Sampled before the pop, while the chunk about to be taken still counts towards the cap.
    max_queued = std::max(max_queued, ch->queued_cost());
    auto c = ch->pop();
    ASSERT_TRUE(c);
    total += c->size();
  }
  producer.join();
  EXPECT_LE(max_queued, 1000u);
  EXPECT_EQ(ch->queued_cost(), 0u);
}

TEST(ByteChannel, OversizedChunkStillPasses) {
  auto ch = make_byte_channel<std::string>(10);
  // 50 bytes exceed the cap of 10, yet an empty queue takes them; waiting for enough room would
  // never end.
  EXPECT_TRUE(ch->push(std::string(50, 'a')));
  std::string more = "b";
  EXPECT_FALSE(ch->try_push(more)) << "full after the big chunk";
  EXPECT_EQ(more, "b") << "a refused item stays with the caller";
}

TEST(ByteChannel, CloseReleasesAProducerBlockedAtTheCap) {
  auto ch = make_byte_channel<std::string>(4);
  // Four bytes fill the cap of 4, so the second push can end only through the close, and must
  // report failure.
  ch->push("full");
  std::thread producer([&] { EXPECT_FALSE(ch->push("more")); });
  ch->close();
  producer.join();
}

TEST(ByteChannel, SpaceCallbackFiresWhenAFullQueueDrains) {
  auto ch = make_byte_channel<std::string>(4);
  int resumed = 0;
  ch->set_space_callback([&] { ++resumed; });
  std::string a = "abcd", b = "e";
  // "abcd" meets the cap of 4 exactly and is accepted; the one byte after it is refused.
  ASSERT_TRUE(ch->try_push(a));
  ASSERT_FALSE(ch->try_push(b));
  EXPECT_EQ(resumed, 0);
  ch->drain();
  EXPECT_EQ(resumed, 1);
  ch->drain();
  EXPECT_EQ(resumed, 1) << "only after the queue had been full";
}

}  // namespace
}  // namespace tarnwick::base
