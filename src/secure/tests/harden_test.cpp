// Crash-dump protection and the session-lock hook.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "secure/harden.hpp"

namespace tarnwick::secure {
namespace {

// The calls are plain function pointers and cannot capture anything, so the count is global and
// reset for each case.
int g_calls = 0;
int ok_call() { return ++g_calls, 0; }
int failing_call() { return ++g_calls, -1; }

TEST(HardenProcess, BothProtectionsAreTriedAndBothMustHold) {
  struct Case {
    int (*cores)();
    int (*dumpable)();
    bool result;
  } cases[] = {
      {ok_call, ok_call, true},
      {failing_call, ok_call, false},
      {ok_call, failing_call, false},
      {failing_call, failing_call, false},
  };
  for (const auto& c : cases) {
    g_calls = 0;
    EXPECT_EQ(harden_process(HardeningCalls{c.cores, c.dumpable}), c.result);
    EXPECT_EQ(g_calls, 2) << "the second call is made even when the first fails";
  }
}

// Hardening changes the whole process, so it runs in the death test's child. Exit code 1 means
// `harden_process` reported failure, 2 that the limits or the dumpable flag are not as expected.
TEST(HardenProcessDeathTest, RealCallsTurnOffCoreFilesAndDumping) {
  EXPECT_EXIT(
      {
        rlimit before{};
        ::getrlimit(RLIMIT_CORE, &before);
        if (!harden_process()) std::_Exit(1);
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        // The hard limit is kept for the children, which get the starting limit back.
        bool ok =
            core.rlim_cur == 0 && core.rlim_max == before.rlim_max && ::prctl(PR_GET_DUMPABLE) == 0;
        std::_Exit(ok ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SessionLock, LinuxHasNoHookAndDropsTheCallback) {
  // The callback holds a second reference to `alive`; a count back at 1 shows that it was
  // destroyed, not stored. `called` shows that it was not run on the way.
  auto alive = std::make_shared<int>(0);
  bool called = false;
  EXPECT_FALSE(on_session_lock([alive, &called] { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(alive.use_count(), 1) << "the callback is not kept";
}

}  // namespace
}  // namespace tarnwick::secure
