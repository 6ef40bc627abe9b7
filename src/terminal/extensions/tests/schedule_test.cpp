#include "terminal/extensions/schedule.hpp"

#include <gtest/gtest.h>

namespace tarnwick::extensions::triggers {
namespace {

using namespace std::chrono_literals;

TEST(Schedule, FirstDueOnePeriodAfterFirstSeenAndNoCatchingUp) {
  Schedule s;
  const Schedule::Time t0{};
  const std::vector<On> on{{"a", 0, 1}, {"a", 1, 1}, {"b", 0, 2}};
  EXPECT_TRUE(s.due(on, t0).empty());
  EXPECT_TRUE(s.due(on, t0 + 55s).empty());
  // Both triggers of "a" are due at the same tick; the caller starts one and skips the other.
  EXPECT_EQ(s.due(on, t0 + 60s), (std::vector<Due>{{"a", 0}, {"a", 1}}));
  EXPECT_TRUE(s.due(on, t0 + 65s).empty());
  // A long sleep: one run, then a full period from this tick.
  EXPECT_EQ(s.due(on, t0 + 1h), (std::vector<Due>{{"a", 0}, {"a", 1}, {"b", 0}}));
  EXPECT_TRUE(s.due(on, t0 + 1h + 59s).empty());
}

TEST(Schedule, ATriggerSwitchedOffAndOnStartsAFreshPeriod) {
  Schedule s;
  const Schedule::Time t0{};
  (void)s.due({{"a", 0, 1}}, t0);
  EXPECT_TRUE(s.due({}, t0 + 30s).empty());
  EXPECT_EQ(s.size(), 0u);
  EXPECT_TRUE(s.due({{"a", 0, 1}}, t0 + 61s).empty());
  EXPECT_EQ(s.due({{"a", 0, 1}}, t0 + 121s), (std::vector<Due>{{"a", 0}}));
}

}  // namespace
}  // namespace tarnwick::extensions::triggers
