#include "base/thread.hpp"

#include <gtest/gtest.h>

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
  spawn("worker-x", [] { throw std::runtime_error("disk on fire"); }).join();
  spawn("worker-y", [] { throw 42; }).join();
  set_panic_hook(nullptr);
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(seen.thread, "worker-y");
  EXPECT_EQ(seen.message, "(no message)");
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

}  // namespace
}  // namespace tarnwick::base
