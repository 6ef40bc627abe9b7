// Stall lines, the journal's stall detection and the frame statistics.

#include "terminal/diag/perf.hpp"
#include "terminal/diag/step_timer.hpp"

#include <gtest/gtest.h>

namespace tarnwick::diag::perf {
namespace {

using std::chrono::milliseconds;
using K = Step::Kind;

TEST(Perf, StallLines) {
  Stall s;
  s.stall_ms = 120.04;
  s.active_ms = 300.26;
  s.busy = 0.8125;
  s.trigger = Trigger::Threshold;
  s.sealed = Sealed::Present;
  s.dirty_present_ms = 180.0;
  s.steps = {{K::Draw, "", 48.2},
             {K::Task, "timer", 120.04},
             {K::Input, "key", 48.2},
             {K::Action, "event 12", 3}};
  EXPECT_EQ(hang_line(s),
            "hang: 120.0 ms stall, 300.3 ms active, busy 81% (Threshold, sealed by present), "
            "dirty→present 180.0 ms: "
            "task timer 120.0 ms; draw 48.2 ms; input key 48.2 ms; action event 12 3.0 ms");
  s.dirty_present_ms.reset();
  s.trigger = Trigger::Budget;
  s.sealed = Sealed::Idle;
  s.steps = {{K::Present, "", 1}};
  EXPECT_EQ(
      hang_line(s),
      "hang: 120.0 ms stall, 300.3 ms active, busy 81% (Budget, sealed by idle): present 1.0 ms");
}

TEST(Perf, TheJournalFindsStallsAndTheirPhase) {
  Journal j;
  const auto t = Clock::time_point{} + std::chrono::hours(1);
  // Short steps make no stall.
  j.step(K::Task, "timer", t, t + milliseconds(5));
  j.idle(t + milliseconds(6));
  EXPECT_TRUE(j.poll().empty());

  // One long step before the first frame: a start-up stall, sealed by that frame.
  j.step(K::Task, "queued call", t + milliseconds(10), t + milliseconds(130));
  j.step(K::Draw, "", t + milliseconds(130), t + milliseconds(140));
  j.presented(nullptr, t + milliseconds(140));
  auto first = j.poll();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].startup);
  EXPECT_EQ(first[0].trigger, Trigger::Threshold);
  EXPECT_EQ(first[0].sealed, Sealed::Present);
  EXPECT_DOUBLE_EQ(first[0].stall_ms, 120);
  EXPECT_DOUBLE_EQ(first[0].active_ms, 130);
  EXPECT_EQ(j.first_frame(), t + milliseconds(140));

  // After it: many steps that add up to more than the budget, none long; only the 4 longest
  // are kept, in the order they happened, equal ones included.
  auto at = t + milliseconds(200);
  const int lengths[] = {30, 60, 30, 60, 30, 60, 20};
  for (int ms : lengths) {
    j.step(K::Input, "mouse", at, at + milliseconds(ms));
    at += milliseconds(ms);
  }
  j.step(K::Draw, "", at, at + milliseconds(50));
  j.idle(at + milliseconds(100));
  auto later = j.poll();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_FALSE(later[0].startup);
  EXPECT_EQ(later[0].trigger, Trigger::Budget);
  EXPECT_EQ(later[0].sealed, Sealed::Idle);
  EXPECT_DOUBLE_EQ(later[0].busy, 0.872);  // 340 ms busy of 390 ms
  ASSERT_EQ(later[0].steps.size(), 4u);
  EXPECT_EQ(hang_line(later[0]).substr(hang_line(later[0]).find("): ") + 3),
            "input mouse 60.0 ms; input mouse 60.0 ms; input mouse 60.0 ms; draw 50.0 ms");
  EXPECT_TRUE(j.poll().empty()) << "each stall is handed over once";
}

// A drag runs an event loop inside the mouse handler that started it and returns seconds later:
// those seconds were the person dragging, not a stall.
TEST(Perf, AStepDoesNotCountTheEventLoopItsHandlerRan) {
  const Clock::time_point t0{};
  auto at = [&](int ms) { return t0 + milliseconds(ms); };
  StepTimer steps;
  ASSERT_TRUE(steps.begin(1, at(0)));            // the press that starts the drag
  EXPECT_FALSE(steps.begin(1, at(2)));           // an event its handler sends: part of it
  ASSERT_TRUE(steps.begin(2, at(5)));            // the drag's loop delivers a move
  EXPECT_EQ(steps.end(at(9)), milliseconds(4));  // which is a step of its own
  steps.blocked(at(9));                          // the drag's loop waits for the pointer
  steps.awake(at(2409));
  ASSERT_TRUE(steps.begin(2, at(2409)));
  steps.blocked(at(2410));  // that step runs a loop of its own
  steps.awake(at(2411));
  EXPECT_EQ(steps.end(at(2413)), milliseconds(3));
  EXPECT_EQ(steps.end(at(2420)), milliseconds(12))
      << "the press worked 0-5 and 2413-2420; the drag's steps and waiting are not its own";
  EXPECT_FALSE(steps.inside());
  // Without a nested loop a step is its whole time, and waiting outside any step is nothing.
  steps.blocked(at(3000));
  steps.awake(at(3500));
  ASSERT_TRUE(steps.begin(1, at(3500)));
  EXPECT_EQ(steps.end(at(3630)), milliseconds(130));
}

TEST(Perf, FrameStatisticsCoverTheLastInterval) {
  Journal j;
  QWidget* window = reinterpret_cast<QWidget*>(0x1000);  // only compared, never followed
  EXPECT_FALSE(j.snapshot(window));
  const auto t = Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) {
    const auto at = t + milliseconds(100 * i);
    j.step(K::Draw, "", at, at + milliseconds(4), window);
    j.presented(window, at + milliseconds(5));
  }
  auto first = j.snapshot(window).value();
  EXPECT_EQ(frames_line(first, nullptr),
            "frames (last 10 s): 3 drawn; draw p50 4.0 p95 4.0 max 4.0 ms; dirty→present p50 5.0 "
            "p95 5.0 max 5.0 ms; "
            "input→present - (n=0); animation interval p50 100.0 p95 100.0 max 100.0 ms");
  // Later: one frame after an input; the earlier frames are subtracted.
  const auto at = t + milliseconds(1000);
  j.step(K::Input, "key", at, at + milliseconds(2));
  j.step(K::Draw, "", at + milliseconds(2), at + milliseconds(20), window);
  j.presented(window, at + milliseconds(20));
  const auto line = frames_line(j.snapshot(window).value(), &first);
  EXPECT_TRUE(line.starts_with("frames (last 10 s): 1 drawn; draw p50 18.0 p95 18.0 max 18.0 ms;"))
      << line;
  EXPECT_NE(line.find("input→present p50 20.0 p95 20.0 max 20.0 ms (n=1)"), std::string::npos)
      << line;
}

TEST(Perf, WindowAndFirstFrameLines) {
  EXPECT_EQ(window_line(1439.6, 919.5, 1.25, {{1920, 1080}, {2560.4, 1440}}),
            "window: 1440×920 at scale 1.25; displays: 1920×1080, 2560×1440");
  EXPECT_EQ(window_line(800, 600, 1, {}), "window: 800×600 at scale 1.00; displays: ");
  const auto t = Clock::time_point{} + std::chrono::hours(1);
  EXPECT_EQ(first_frame_line(t, t + std::chrono::microseconds(412999)),
            "first frame on screen 412 ms after start");
}

}  // namespace
}  // namespace tarnwick::diag::perf
