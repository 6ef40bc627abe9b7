/*
 * Checks how holes are cut out of a rectangle, and how a window's background follows the pages
 * placed in it. The window test puts in a platform whose callbacks only record, then runs the
 * queued work by hand. Each round goes from begin_frame through place to the sweep before the
 * frame, and later tasks run after that.
 */
#include "terminal/ui/web_host.hpp"

#include <gtest/gtest.h>

namespace tarnwick::ui::web_host {
namespace {

using R = std::vector<Rect>;

// Order matters: full-width bands above and below the hole come first, then the left and right
// pieces, which are only as high as the hole. A hole that merely touches an edge cuts nothing.
TEST(WebHostSubtract, CutsAroundHolesInOrder) {
  EXPECT_EQ(subtract({0, 0, 100, 100}, {{25, 25, 50, 50}}),
            (R{{0, 0, 100, 25}, {0, 75, 100, 25}, {0, 25, 25, 50}, {75, 25, 25, 50}}));
  EXPECT_EQ(subtract({0, 0, 100, 100}, {}), (R{{0, 0, 100, 100}}));
  EXPECT_EQ(subtract({0, 0, 100, 100}, {{100, 0, 10, 10}}), (R{{0, 0, 100, 100}}));
  EXPECT_EQ(subtract({0, 0, 100, 100}, {{200, 200, 10, 10}}), (R{{0, 0, 100, 100}}));
  EXPECT_TRUE(subtract({0, 0, 100, 100}, {{-1, -1, 200, 200}}).empty());
  // The second hole cuts the pieces of the first, piece by piece.
  EXPECT_EQ(subtract({0, 0, 100, 100}, {{0, 50, 100, 50}, {0, 0, 50, 50}}), (R{{50, 0, 50, 50}}));
}

TEST(WebHost, HolesFollowTheFrameAndTheBackgroundFollowsThePages) {
  std::vector<Appearance> applied;
  std::vector<std::function<void()>> before_frame, tasks;
  Platform p;
  p.apply = [&](std::uint64_t, Appearance a) { applied.push_back(a); };
  p.next_frame = [&](std::uint64_t, std::function<void()> fn) { before_frame.push_back(fn); };
  p.later = [&](std::function<void()> fn) { tasks.push_back(fn); };
  set_platform(p);
  auto run = [](std::vector<std::function<void()>>& q) {
    // Taking the queue out first leaves anything a callback adds for the next run.
    auto now = std::move(q);
    q.clear();
    for (auto& fn : now) fn();
  };
  begin_frame(7);
  EXPECT_TRUE(before_frame.empty()) << "a window without pages schedules nothing";
  EXPECT_TRUE(holes(7).empty());
  set_background(7, Appearance::Blurred);
  EXPECT_EQ(applied, std::vector<Appearance>{Appearance::Blurred});

  set_background(7, Appearance::Opaque);
  auto slot = std::make_shared<Slot>();
  slot->visible = true;
  begin_frame(7);
  overlay(7);
  place(slot, {1, 2, 3, 4}, 7);
  place(slot, {5, 6, 7, 8}, 7);
  EXPECT_EQ(holes(7), (R{{1, 2, 3, 4}, {5, 6, 7, 8}}));
  EXPECT_EQ(before_frame.size(), 1u) << "one sweep per frame";
  run(before_frame);
  EXPECT_TRUE(slot->shown);
  EXPECT_FALSE(slot->visible);
  EXPECT_EQ(slot->focus_request, FocusRequest::Blur);
  EXPECT_EQ(applied.back(), Appearance::Transparent);
  run(tasks);
  EXPECT_EQ(slot->focus_request, FocusRequest::Settled);

  begin_frame(7);
  place(slot, {1, 2, 3, 4}, 7);
  run(before_frame);
  EXPECT_TRUE(slot->visible);

  // With its only slot gone, the sweep restores the opaque background set earlier.
  slot.reset();
  begin_frame(7);
  run(before_frame);
  EXPECT_EQ(applied.back(), Appearance::Opaque);
  // The callbacks refer to locals of this test, so they must go before it returns.
  set_platform({});
}

}  // namespace
}  // namespace tarnwick::ui::web_host
