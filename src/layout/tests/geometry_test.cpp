/*
 * Checks the conversion of share trees into pixel rectangles, mostly on small trees with
 * hand-computed results. The sums rest on one rule: each divider takes 1 px along the axis, and
 * the shares divide what remains. Other cases cover the size test with its tolerance, the least
 * extent a tree needs and the lookup of a group's rectangle by path.
 */
#include "layout/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "build_helpers.hpp"

namespace tarnwick::layout {
namespace {

using namespace test;

TEST(Geometry, PanesAndDividersOfARow) {
  // 801 px less the divider leaves 800, so each half gets 400 and the second pane starts at 401.
  auto r = geometry::layout(row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), {0, 0, 801, 600});
  ASSERT_EQ(r.panes.size(), 2u);
  EXPECT_EQ(r.panes[0].second, (Rect{0, 0, 400, 600}));
  EXPECT_EQ(r.panes[1].second, (Rect{401, 0, 400, 600}));
  ASSERT_EQ(r.dividers.size(), 1u);
  EXPECT_EQ(r.dividers[0], (Divider{{}, 0, {400, 0, 1, 600}, Axis::Row}));
}

TEST(Geometry, SnappingKeepsNeighboursTouching) {
  const float third = 1.0f / 3.0f;
  auto r = geometry::layout(row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {third, third, third}),
                            {0, 0, 1000, 500});
  // Two dividers leave 998 px, 332.67 each. The first pane ends at 332.67 and the second at
  // 666.33, which round to 333 and 666; the panes after them start 1 px later, so the middle one
  // is 666 - 334 = 332 wide.
  float xs[] = {0, 334, 667}, ws[] = {333, 332, 333};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.panes[i].second.x, xs[i]);
    EXPECT_EQ(r.panes[i].second.width, ws[i]);
  }
  EXPECT_EQ(r.dividers[0].rect.x, 333);
  EXPECT_EQ(r.dividers[1].rect.x, 666);
}

TEST(Geometry, NarrowAreaAndShortShares) {
  auto tiny = geometry::split(Axis::Row, {0, 0, 1, 10}, {0.3f, 0.3f, 0.4f}, 3);
  for (auto& c : tiny) EXPECT_EQ(c.width, 0) << "never negative";
  // Shares of 0.2 and 0.2 would fill only 40 of the 100 px; the last child must still end at the
  // area's edge.
  auto gap = geometry::split(Axis::Row, {0, 0, 101, 10}, {0.2f, 0.2f}, 2);
  EXPECT_EQ(gap[1].x + gap[1].width, 101) << "the last child takes what is left";
}

TEST(Geometry, DividerOrderIsPreOrder) {
  auto r = geometry::layout(
      row({col({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), pane(2, {3})}, {0.5f, 0.5f}),
      {0, 0, 1000, 1000});
  ASSERT_EQ(r.dividers.size(), 2u);
  EXPECT_EQ(r.dividers[0].path, std::vector<std::size_t>{});
  EXPECT_EQ(r.dividers[0].axis, Axis::Row);
  // A path lists child indexes from the root, so the root's own divider has an empty path and {0}
  // is the column inside its first child.
  EXPECT_EQ(r.dividers[1].path, std::vector<std::size_t>{0});
  EXPECT_EQ(r.dividers[1].axis, Axis::Column);
}

TEST(Geometry, FitsWithinTolerance) {
  Node one(pane(0, {1}));
  // Being 0.0005 px short passes and 0.01 px short fails; a NaN width must fail as well.
  EXPECT_TRUE(geometry::fits(one, {0, 0, 339.9995f, 300}, UniformMins(340, 201)));
  EXPECT_FALSE(geometry::fits(one, {0, 0, 339.99f, 300}, UniformMins(340, 201)));
  EXPECT_FALSE(geometry::fits(one, {0, 0, std::nanf(""), 300}, UniformMins(340, 201)));
}

TEST(Geometry, MinimumExtentKeepingRatios) {
  struct TerminalFirst : MinSizes {
    std::pair<float, float> pane(const Pane& p) const override {
      return p.id.value == 0 ? std::pair{340.0f, 201.0f} : std::pair{240.0f, 157.0f};
    }
  } mins;
  Node r = row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f});
  // The terminal at half the width needs 340 / 0.5 = 680 px, plus 1 for the divider; the other
  // pane would need only 480. Across the row, the taller minimum decides.
  EXPECT_FLOAT_EQ(geometry::min_extent_keeping_ratios(r, Axis::Row, mins), 681);
  EXPECT_FLOAT_EQ(geometry::min_extent_keeping_ratios(r, Axis::Column, mins), 201);
}

TEST(Geometry, GroupRectangleByPath) {
  Node r = row({col({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), pane(2, {3})}, {0.5f, 0.5f});
  EXPECT_EQ(geometry::group_rect(r, {}, {0, 0, 1001, 800}), (Rect{0, 0, 1001, 800}));
  EXPECT_EQ(geometry::group_rect(r, {0}, {0, 0, 1001, 800}), (Rect{0, 0, 500, 800}));
  EXPECT_FALSE(geometry::group_rect(r, {1}, {0, 0, 1001, 800})) << "a pane, not a group";
  EXPECT_FALSE(geometry::group_rect(Node(pane(0, {1})), {}, {0, 0, 10, 10}));
}

}  // namespace
}  // namespace tarnwick::layout
