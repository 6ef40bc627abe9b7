/*
 * Checks that items pushed into a channel from another thread reach the receiver's callback in
 * batches on the UI thread, and that a destroyed receiver is not called again. Delivery goes
 * through the event loop, so nothing arrives until a test runs it. The channel is shared and can
 * outlive its receiver.
 */
#include "terminal/ui/ui_receiver.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <thread>

namespace tarnwick::ui {
namespace {

// Runs the event loop until `done` holds or five seconds pass.
template <class F>
bool process_until(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(UiReceiver, ABurstFromAnotherThreadArrivesInFewDrainsOnTheUiThread) {
  auto channel = std::make_shared<base::Channel<std::string>>();
  int drains = 0;
  std::size_t items = 0;
  auto ui = std::this_thread::get_id();
  UiReceiver<std::string> receiver(channel, [&](std::vector<std::string> batch) {
    EXPECT_EQ(std::this_thread::get_id(), ui);
    ++drains;
    items += batch.size();
  });
  std::thread producer([&] {
    for (int i = 0; i < 1000; ++i) channel->push("chunk");
  });
  // Joining before the loop runs makes the count of drains exact; a producer still pushing could
  // cause several.
  producer.join();
  ASSERT_TRUE(process_until([&] { return items == 1000; }));
  EXPECT_EQ(drains, 1) << "everything was queued before the loop ran: one drain";
}

TEST(UiReceiver, WakeAfterTheReceiverIsGoneDoesNothing) {
  auto channel = std::make_shared<base::Channel<int>>();
  bool called = false;
  {
    UiReceiver<int> receiver(channel, [&](std::vector<int>) { called = true; });
    channel->push(1);  // posts a drain
  }
  // Neither the drain already posted nor this push may reach the callback.
  channel->push(2);
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tarnwick::ui
