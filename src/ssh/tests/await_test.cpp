// Tasks on the runtime awaiting reply slots and streams answered from other threads.

#include <gtest/gtest.h>

#include <thread>

#include "ssh/await.hpp"

namespace tarnwick::ssh {
namespace {

// Runs `task` on a fresh strand and hands back what it returns.
template <class T, class F>
T on_strand(F make) {
  // The calling thread blocks in wait() below while the task runs on the runtime's threads, so
  // this must not be called from the strand itself.
  auto strand = task_strand();
  auto [reply, answer] = base::oneshot<T>();
  // Shared because a reply can only be moved, while the captures of this lambda are const.
  auto slot = std::make_shared<base::Reply<T>>(std::move(reply));
  asio::co_spawn(
      strand,
      [slot, make, strand]() -> Task<void> {
        auto v = co_await make();
        EXPECT_TRUE(strand.running_in_this_thread()) << "resumed on its own strand";
        slot->send(std::move(v));
      },
      asio::detached);
  return *answer.wait();
}

TEST(Await, ReplySlotsAnsweredElsewhere) {
  struct Case {
    const char* name;
    std::optional<int> sent;  // none: the slot is dropped unanswered
  } cases[] = {{"answered", 7}, {"dropped", std::nullopt}};
  for (auto& c : cases) {
    auto [reply, answer] = base::oneshot<int>();
    auto shared = std::make_shared<base::Answer<int>>(std::move(answer));
    // The answer may come before or after the task starts to wait; both orders must give the same
    // result. The thread reads `c` by reference and is joined within the same round.
    std::thread other([&, r = std::move(reply)]() mutable {
      if (c.sent)
        r.send(*c.sent);
      else
        r.cancel();
    });
    // on_strand copies the callable, so the move-only answer travels behind a shared_ptr.
    auto got = on_strand<std::optional<int>>([shared] { return answer_of(std::move(*shared)); });
    other.join();
    EXPECT_EQ(got, c.sent) << c.name;
  }
}

TEST(Await, StreamsInOrderToTheirEnd) {
  auto [tx, rx] = make_pipe<int>();
  auto inbox_rx = std::make_shared<Receiver<int>>(std::move(rx));
  std::thread producer([tx = std::move(tx)]() mutable {
    for (int i = 0; i < 1000; ++i) tx.send(i);
    // Dropping the only sender ends the stream, which makes next() return none after 999.
    tx = Sender<int>();
  });
  auto got = on_strand<std::vector<int>>([inbox_rx]() -> Task<std::vector<int>> {
    auto ex = co_await asio::this_coro::executor;
    Inbox<int> inbox(std::move(*inbox_rx), ex);
    std::vector<int> out;
    while (auto v = co_await inbox.next()) out.push_back(*v);
    co_return out;
  });
  producer.join();
  // Fatal on a mismatch, because the loop below indexes all 1000 places.
  ASSERT_EQ(got.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace tarnwick::ssh
