/*
 * Checks the thread module from outside: what a failing thread reports, which names threads carry,
 * and how a detached thread is started or refused. The panic hook is process-wide and the hooks
 * here capture locals, so each test that sets one clears it before returning.
 */
#include "base/thread.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <future>
#include <stdexcept>

namespace tarnwick::base {
namespace {

TEST(Thread, ExceptionInASpawnedThreadIsReportedAndTheThreadEnds) {
  Panic seen;
  int reports = 0;
  set_panic_hook([&](const Panic& p) {
    seen = p;
    ++reports;
  });
  // The report is made on the spawned thread before it ends, so after `join` the captured locals
  // can be read without a lock.
  spawn("worker-x", [] { throw std::runtime_error("disk on fire"); }).join();
  spawn("worker-y", [] { throw 42; }).join();
  set_panic_hook(nullptr);
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(seen.thread, "worker-y");
  EXPECT_EQ(seen.message, "(no message)");
  // An `int` has no `what()`, so the message stays the fallback and the demangled type name
  // appears in the location.
  EXPECT_NE(seen.location.find("int"), std::string::npos) << seen.location;
  EXPECT_FALSE(seen.main_thread);
  EXPECT_FALSE(seen.stack.empty());
}

TEST(Thread, NamesForLogs) {
  mark_main_thread();
  EXPECT_EQ(current_thread_name(), "main");
  std::string inner;
  spawn("pty-read", [&] { inner = current_thread_name(); }).join();
  EXPECT_EQ(inner, "pty-read");
  std::thread plain([&] { inner = current_thread_name(); });
  plain.join();
  EXPECT_NE(inner, "main");
}

TEST(Thread, DetachedThreadGetsItsStackNameAndPanicReport) {
  std::promise<std::pair<std::string, std::size_t>> seen;
  auto ec = spawn_detached(
      "script",
      [&] {
        pthread_attr_t attr;
        std::size_t size = 0;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
        seen.set_value({current_thread_name(), size});
      },
      8u << 20);
  ASSERT_FALSE(ec) << ec.message();
  // A detached thread cannot be joined, so waiting on the future replaces the join.
  auto [name, size] = seen.get_future().get();
  EXPECT_EQ(name, "script");
  EXPECT_GE(size, std::size_t{8} << 20);

  std::promise<Panic> panic;
  set_panic_hook([&](const Panic& p) { panic.set_value(p); });
  ASSERT_FALSE(spawn_detached("script-x", [] { throw std::runtime_error("boom"); }));
  Panic p = panic.get_future().get();
  set_panic_hook(nullptr);
  EXPECT_EQ(p.thread, "script-x");
  EXPECT_EQ(p.message, "boom");

  // A stack below the system's minimum is refused with the system's error, and nothing runs.
  EXPECT_TRUE(spawn_detached(
      "tiny", [] { ADD_FAILURE(); }, 1));
}

}  // namespace
}  // namespace tarnwick::base
