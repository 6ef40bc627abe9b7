/*
 * Tests the tree operations directly on nodes, without a page and its size and depth limits. Most
 * cases build a tree with the one-line helpers, change it in place and compare its printed form.
 * The helpers do not validate, which lets the check cases state broken trees.
 */
#include "layout/tree.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "build_helpers.hpp"

namespace tarnwick::layout {
namespace {

using namespace test;

TEST(SplitTree, SplitBesideAPane) {
  struct Case {
    const char* name;
    Node tree;
    std::uint64_t target;
    Edge edge;
    const char* expected;
  } cases[] = {
      {"root right", Node(pane(0, {1})), 0, Edge::Right, "row[0.5 P0(1) 0.5 P9(9)]"},
      {"root up", Node(pane(0, {1})), 0, Edge::Up, "col[0.5 P9(9) 0.5 P0(1)]"},
      {"sibling after", row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {0.25f, 0.5f, 0.25f}), 1,
       Edge::Right, "row[0.25 P0(1) 0.25 P1(2) 0.25 P9(9) 0.25 P2(3)]"},
      {"sibling before", row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {0.25f, 0.5f, 0.25f}), 1,
       Edge::Left, "row[0.25 P0(1) 0.25 P9(9) 0.25 P1(2) 0.25 P2(3)]"},
      {"across the axis nests",
       row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {0.25f, 0.5f, 0.25f}), 1, Edge::Down,
       "row[0.25 P0(1) 0.5 col[0.5 P1(2) 0.5 P9(9)] 0.25 P2(3)]"},
  };
  for (auto& c : cases) {
    Pane fresh = pane(9, {9});
    ASSERT_TRUE(c.tree.split_inner(PaneId{c.target}, c.edge, fresh)) << c.name;
    EXPECT_EQ(print(c.tree), c.expected) << c.name;
  }
  Node lone(pane(0, {1}));
  Pane fresh = pane(9, {9});
  // The new pane is moved from only once the target is found, so a failed call must leave its tab
  // in place.
  EXPECT_FALSE(lone.split_inner(PaneId{5}, Edge::Right, fresh));
  EXPECT_EQ(fresh.tabs.size(), 1u) << "an unused new pane is left to the caller";
}

TEST(SplitTree, RemovePaneAndFlatten) {
  Node two = row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f});
  EXPECT_TRUE(two.remove_pane(PaneId{0}));
  EXPECT_EQ(print(two), "P1(2)");

  // Removing the 0.5 pane leaves 0.25 and 0.25, which are scaled by their sum of 0.5 back to 0.5
  // each.
  Node three = row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {0.5f, 0.25f, 0.25f});
  EXPECT_TRUE(three.remove_pane(PaneId{0}));
  EXPECT_EQ(print(three), "row[0.5 P1(2) 0.5 P2(3)]");
  EXPECT_FALSE(Node(pane(0, {1})).remove_pane(PaneId{0})) << "a pane never removes itself";

  // The inner row's children take its slot, each with 0.5 x 0.5 = 0.25 of the whole.
  Node nested = row({pane(0, {1}), row({pane(1, {2}), pane(2, {3})}, {0.5f, 0.5f})}, {0.5f, 0.5f});
  nested.flatten();
  EXPECT_EQ(print(nested), "row[0.5 P0(1) 0.25 P1(2) 0.25 P2(3)]");

  // The inner column collapses to its pane first, then the outer row, now holding a single pane,
  // collapses as well.
  Node single = row({col({pane(4, {7})}, {1.0f})}, {1.0f});
  single.flatten();
  EXPECT_EQ(print(single), "P4(7)");
}

// A zero sum and a NaN sum both fall back to equal shares, and an empty list stays empty. The
// expected halves are exact in binary, so plain equality works here.
TEST(SplitTree, NormaliseAndPushShare) {
  struct Case {
    std::vector<float> in, out;
  } norm[] = {
      {{0, 0}, {0.5f, 0.5f}}, {{2, 2}, {0.5f, 0.5f}}, {{}, {}}, {{1, std::nanf("")}, {0.5f, 0.5f}}};
  for (auto& c : norm) {
    normalise(c.in);
    EXPECT_EQ(c.in, c.out);
  }

  // The request of 0.01 is raised to 0.05 and taken from the largest, 0.6 - 0.05 = 0.55. For 0.5
  // the largest would keep only 0.1, less than the newcomer, so both are scaled by 0.5 to 0.3 and
  // 0.2.
  struct Push {
    std::vector<float> shares;
    float share;
    const char* expected;
  } pushes[] = {
      {{0.6f, 0.4f}, 0.01f, "row[0.55 P0(1) 0.4 P1(2) 0.05 P9(9)]"},
      {{0.6f, 0.4f}, 0.5f, "row[0.3 P0(1) 0.2 P1(2) 0.5 P9(9)]"},
  };
  for (auto& c : pushes) {
    Node n = row({pane(0, {1}), pane(1, {2})}, c.shares);
    n.group()->push_share(Node(pane(9, {9})), true, false, c.share);
    EXPECT_EQ(print(n), c.expected);
  }
}

// The messages depend on the order of the tests inside check. Shares {0.5, 0.0} also have a wrong
// sum, but the non-positive weight is reported first. The pair 0.5 and 0.5004 is off by 0.0004,
// within the 0.001 allowed.
TEST(SplitTree, CheckReportsTheFirstViolation) {
  struct Case {
    const char* name;
    Node tree;
    const char* message;  // nullptr: valid
  } cases[] = {
      {"empty lone pane", Node(pane(0, {})), nullptr},
      {"empty pane beside another", row({pane(3, {}), pane(1, {2})}, {0.5f, 0.5f}),
       "pane PaneId(3) has no tabs but is not the only pane"},
      {"sum too small", row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.4f}), "weights sum to 0.9"},
      {"sum too large", row({pane(0, {1}), pane(1, {2})}, {0.6f, 0.6f}), "weights sum to 1.2"},
      {"sum within tolerance", row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5004f}), nullptr},
      {"zero weight before sum", row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.0f}),
       "non-positive weight in [0.5, 0.0]"},
      {"duplicate pane", row({pane(0, {1}), pane(0, {2})}, {0.5f, 0.5f}),
       "pane PaneId(0) appears twice"},
      {"duplicate tab", row({pane(0, {1}), pane(1, {1})}, {0.5f, 0.5f}),
       "tab TabId(1) appears twice"},
      {"active out of range", Node(pane(2, {1, 2}, 2)),
       "pane PaneId(2) active index 2 out of range"},
      {"one child", row({pane(0, {1})}, {1.0f}), "group has 1 children"},
      {"shares and children", row({pane(0, {1}), pane(1, {2})}, {1.0f}),
       "weights and children differ in length"},
      {"same axis as parent",
       row({pane(0, {1}), row({pane(1, {2}), pane(2, {3})}, {0.5f, 0.5f})}, {0.5f, 0.5f}),
       "group has the same axis as its parent"},
  };
  for (auto& c : cases) {
    std::unordered_set<TabId> seen;
    // The first argument lets an empty pane pass when it is the whole tree. The set is new for
    // each case because the cases reuse tab numbers.
    auto got = c.tree.check(c.tree.is_pane(), seen);
    if (c.message) {
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(*got, c.message) << c.name;
    } else {
      EXPECT_FALSE(got) << c.name << ": " << *got;
    }
  }
}

// Depth counts nested groups, so a lone pane is 0 and a column within a row is 2. The float texts
// are the shortest that read back as the same float; the list form adds ".0" to whole numbers but
// leaves inf alone.
TEST(SplitTree, DepthAndFloatTexts) {
  EXPECT_EQ(Node(pane(0, {1})).depth(), 0u);
  EXPECT_EQ(
      row({pane(0, {1}), col({pane(1, {2}), pane(2, {3})}, {0.5f, 0.5f})}, {0.5f, 0.5f}).depth(),
      2u);
  EXPECT_EQ(display_float(2.0f), "2");
  EXPECT_EQ(display_float(0.9f), "0.9");
  EXPECT_EQ(debug_shares({0.5f, 0.0f, 2.0f}), "[0.5, 0.0, 2.0]");
  EXPECT_EQ(debug_shares({std::numeric_limits<float>::infinity()}), "[inf]");
}

}  // namespace
}  // namespace tarnwick::layout
