#include "layout/page.hpp"

#include <gtest/gtest.h>

#include "build_helpers.hpp"

namespace tarnwick::layout {
namespace {

using namespace test;
using K = LayoutError::Kind;

TabId T(std::uint64_t v) { return TabId{v}; }
PaneId P(std::uint64_t v) { return PaneId{v}; }

Page page_of(Node root, std::uint64_t next) { return Page(std::move(root), next); }

TEST(Page, NewPageAndInsertingTabs) {
  Page page(T(1));
  EXPECT_EQ(print(page.root()), "P0(1)");
  EXPECT_EQ(page.next(), 1u);
  ASSERT_TRUE(page.insert_tab(P(0), 99, T(2)));
  EXPECT_EQ(print(page.root()), "P0(1,2*)") << "an index past the end appends and shows the tab";
  auto dup = page.insert_tab(P(0), 0, T(1));
  ASSERT_FALSE(dup);
  EXPECT_EQ(dup.error().kind, K::DuplicateTab);
  EXPECT_EQ(page.insert_tab(P(5), 0, T(3)).error().kind, K::NotFound);
  EXPECT_EQ(page.select_tab(P(0), 2).error().kind, K::NotFound);
  ASSERT_TRUE(page.split(P(0), Edge::Right, T(3), area(), no_mins()));
  EXPECT_EQ(page.pane_of(T(3)), P(1)) << "the first split creates PaneId(1)";
}

TEST(Page, ClosingTabsKeepsASensibleTabShown) {
  struct Case {
    std::uint64_t shown, close;
    const char* expected;
  } cases[] = {
      {1, 2, "P0(1,3*)"},  // closing the shown B shows C, which slid into its place
      {1, 1, "P0(2*,3)"},  // closing A while B is shown keeps B
      {2, 3, "P0(1,2*)"},  // closing the shown last tab shows the new last
  };
  for (auto& c : cases) {
    auto page = page_of(Node(pane(0, {1, 2, 3}, c.shown)), 1);
    ASSERT_TRUE(page.close_tab(T(c.close)));
    EXPECT_EQ(print(page.root()), c.expected);
  }
  auto lone = page_of(Node(pane(0, {1})), 1);
  ASSERT_TRUE(lone.close_tab(T(1)));
  EXPECT_EQ(print(lone.root()), "P0()") << "a page keeps one (empty) pane";
  auto two = page_of(row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), 2);
  ASSERT_TRUE(two.take_tab(T(1)));
  EXPECT_EQ(print(two.root()), "P1(2)");
  EXPECT_EQ(two.close_tab(T(9)).error().kind, K::NotFound);
}

TEST(Page, SplitsAreCheckedForSizeAndDepthBeforeCommitting) {
  UniformMins mins(340, 201);
  Page page(T(1));
  auto small = page.split(P(0), Edge::Right, T(2), area(600, 400), mins);
  ASSERT_FALSE(small);
  EXPECT_EQ(small.error().kind, K::TooSmall);
  EXPECT_EQ(page.next(), 1u) << "a failed split does not use up a pane id";
  EXPECT_EQ(print(page.root()), "P0(1)");

  // Alternating splits nest one group each; the fifth would be five deep.
  PaneId target = P(0);
  Edge edges[] = {Edge::Right, Edge::Down, Edge::Right, Edge::Down, Edge::Right};
  for (int i = 0; i < 4; ++i) {
    auto r = page.split(target, edges[i], T(10 + i), area(100000, 100000), no_mins());
    ASSERT_TRUE(r) << i << " " << r.error().display();
    target = *r;
  }
  EXPECT_EQ(page.root().depth(), 4u);
  auto deep = page.split(target, edges[4], T(20), area(1, 1), mins);
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().kind, K::TooDeep) << "depth is tested before size";
  EXPECT_EQ(deep.error().display(), "split nesting would exceed 4 levels");
}

TEST(Page, AddingColumns) {
  auto one = Page(T(1));
  ASSERT_TRUE(one.append_column(T(2), area(), no_mins()));
  EXPECT_EQ(print(one.root()), "row[0.5 P0(1) 0.5 P1(2)]");

  auto three = page_of(row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {0.5f, 0.25f, 0.25f}), 3);
  ASSERT_TRUE(three.append_column(T(4), area(), no_mins()));
  EXPECT_EQ(print(three.root()), "row[0.375 P0(1) 0.1875 P1(2) 0.1875 P2(3) 0.25 P3(4)]");

  struct Case {
    std::vector<float> shares;
    float width;
    float min_width;
    const char* expected;
  } widths[] = {
      {{0.6f, 0.4f}, 300, 0, "row[0.35 P0(1) 0.4 P1(2) 0.25 P2(9)]"},
      {{0.5f, 0.5f}, 300, 0, "row[0.5 P0(1) 0.25 P1(2) 0.25 P2(9)]"},
      // The first attempt leaves the second column at 300 px, below 400: all columns scale.
      {{0.5f, 0.5f}, 300, 400, "row[0.375 P0(1) 0.375 P1(2) 0.25 P2(9)]"},
      {{0.5f, 0.5f}, 400, 0, "row[0.3333 P0(1) 0.3333 P1(2) 0.3333 P2(9)]"},
  };
  for (auto& c : widths) {
    auto page = page_of(row({pane(0, {1}), pane(1, {2})}, c.shares), 2);
    UniformMins mins(c.min_width, 0);
    // The new column is 300 px wide and must itself pass the minimum: give it only to the others.
    struct OthersOnly : MinSizes {
      float w;
      std::pair<float, float> pane(const Pane& p) const override {
        return {p.tabs.front().value == 9 ? 0.0f : w, 0.0f};
      }
    } others;
    others.w = c.min_width;
    ASSERT_TRUE(page.append_column_width(T(9), area(1200, 800), others, c.width));
    EXPECT_EQ(print(page.root()), c.expected);
  }

  auto column_root = page_of(col({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), 2);
  ASSERT_TRUE(column_root.prepend_column(T(3), false, area(), no_mins(), 0));
  EXPECT_EQ(print(column_root.root()), "row[0.5 P2(3) 0.5 col[0.5 P0(1) 0.5 P1(2)]]");
  EXPECT_EQ(column_root.append_column(T(3), area(), no_mins()).error().kind, K::DuplicateTab);
}

TEST(Page, MovingTabs) {
  auto strip = page_of(Node(pane(0, {1, 2, 3})), 1);
  ASSERT_EQ(strip.move_tab(T(1), drop::TabBar{P(0), 2}, area(1, 1), UniformMins(1e9, 1e9)), P(0));
  EXPECT_EQ(print(strip.root()), "P0(2,3,1*)") << "reordering within a strip skips the size test";

  auto two = page_of(row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), 2);
  auto self = two.move_tab(T(1), drop::Edge{P(0), Edge::Down, true}, area(), no_mins());
  EXPECT_EQ(self.error().kind, K::SelfDrop);
  EXPECT_EQ(self.error().display(), "cannot drop a pane's only tab onto itself");

  auto moved = two.move_tab(T(1), drop::Edge{P(1), Edge::Down, true}, area(), no_mins());
  ASSERT_TRUE(moved);
  EXPECT_EQ(print(two.root()), "col[0.5 P1(2) 0.5 P2(1)]")
      << "the emptied pane goes, the target splits";

  auto lone = Page(T(1));
  EXPECT_EQ(lone.move_tab(T(1), drop::NewPageButton{}, area(), no_mins()).error().kind,
            K::SelfDrop);

  auto to_bar = page_of(row({pane(0, {1, 4}), pane(1, {2})}, {0.5f, 0.5f}), 2);
  ASSERT_EQ(to_bar.move_tab(T(4), drop::TabBar{P(1), 0}, area(), no_mins()), P(1));
  EXPECT_EQ(print(to_bar.root()), "row[0.5 P0(1) 0.5 P1(4*,2)]");
  EXPECT_EQ(to_bar.move_tab(T(4), drop::TabBar{P(7), 0}, area(), no_mins()).error().kind,
            K::NotFound);
  EXPECT_EQ(print(to_bar.root()), "row[0.5 P0(1) 0.5 P1(4*,2)]") << "a failed move changes nothing";

  auto to_column = page_of(Node(pane(0, {1, 2})), 1);
  ASSERT_EQ(to_column.move_tab(T(2), drop::Pane{P(0)}, area(), no_mins()), P(1));
  EXPECT_EQ(print(to_column.root()), "row[0.5 P0(1) 0.5 P1(2)]");
}

TEST(Page, DraggingADividerStopsAtTheNeighboursMinimum) {
  auto page = page_of(row({pane(0, {1}), pane(1, {2})}, {0.5f, 0.5f}), 2);
  UniformMins mins(240, 157);
  auto applied = page.drag_divider({}, 0, area(1001, 600), mins, 1000);
  ASSERT_TRUE(applied);
  EXPECT_FLOAT_EQ(*applied, 500 - 240);
  auto r = page.layout(area(1001, 600));
  EXPECT_EQ(r.panes[1].second.width, 240);
  EXPECT_FLOAT_EQ(*page.drag_divider({}, 0, area(1001, 600), mins, -100), -100);
  EXPECT_EQ(page.drag_divider({0}, 0, area(1001, 600), mins, 1).error().kind, K::NotFound);
  EXPECT_EQ(page.drag_divider({}, 1, area(1001, 600), mins, 1).error().kind, K::NotFound);
}

// A split made in a larger area, shown in a smaller one (the window made smaller, a rail shown,
// a page restored in a smaller window): a pane whose share would now leave it under its least
// width is shown at that width, taken from the others as their shares say.
TEST(Page, ASmallerAreaKeepsEachPanesLeastSize) {
  struct Case {
    const char* name;
    Node root;
    Rect area;
    std::vector<float> widths;  // of the panes, in tree order, as shown
  };
  const float h = 600;
  const Case cases[] = {
      // 1000 px: 759 | 240; at 812 px the share would give the column 195.
      {"a column shown narrower",
       row({pane(0, {1}), pane(1, {2})}, {0.76f, 0.24f}),
       area(812, h),
       {571, 240}},
      {"the first of a row",
       row({pane(0, {1}), pane(1, {2})}, {0.2f, 0.8f}),
       area(801, h),
       {240, 560}},
      // The one short of its least takes it from both others, in proportion to their shares.
      {"three, one short",
       row({pane(0, {1}), pane(1, {2}), pane(2, {3})}, {0.5f, 0.1f, 0.4f}),
       area(1002, h),
       {422, 240, 338}},
      // The minimum of a nested group along the row is that of its widest pane.
      {"a stack of two beside",
       row({pane(0, {1}), col({pane(1, {2}), pane(2, {3})}, {0.5f, 0.5f})}, {0.8f, 0.2f}),
       area(801, h),
       {560, 240, 240}},
      // Two side by side inside a stack need both their least widths and the divider.
      {"a row in a stack beside",
       row({pane(0, {1}),
            col({pane(1, {2}), row({pane(2, {3}), pane(3, {4})}, {0.5f, 0.5f})}, {0.5f, 0.5f})},
           {0.5f, 0.5f}),
       area(901, h),
       {419, 481, 240, 240}},
      // Shares that give every pane its least are left as they are.
      {"room for all", row({pane(0, {1}), pane(1, {2})}, {0.6f, 0.4f}), area(1001, h), {600, 400}},
      // Too small for every least size: no pane can be given it, the shares stand.
      {"no room for all",
       row({pane(0, {1}), pane(1, {2})}, {0.75f, 0.25f}),
       area(401, h),
       {300, 100}},
  };
  UniformMins mins(240, 157);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = page_of(c.root, 4);
    auto shown = page.layout(c.area, mins);
    ASSERT_EQ(shown.panes.size(), c.widths.size());
    for (std::size_t i = 0; i < c.widths.size(); ++i)
      EXPECT_NEAR(shown.panes[i].second.width, c.widths[i], 1.0f) << "pane " << i;
    EXPECT_EQ(print(page.root()), print(c.root)) << "showing changes nothing";
  }

  // A divider dragged, or a pane split, starts from the panes as shown: nothing jumps.
  auto page = page_of(row({pane(0, {1}), pane(1, {2})}, {0.76f, 0.24f}), 2);
  ASSERT_TRUE(page.drag_divider({}, 0, area(812, h), mins, 0));
  EXPECT_NEAR(page.layout(area(812, h)).panes[1].second.width, 240, 1.0f);
  ASSERT_TRUE(page.split(PaneId{0}, Edge::Down, TabId{3}, area(812, h), mins));
  for (const auto& [id, r] : page.layout(area(812, h)).panes)
    EXPECT_GE(r.width + 1, 240) << "pane " << id.value;
}

}  // namespace
}  // namespace tarnwick::layout
