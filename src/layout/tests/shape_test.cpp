/*
 * Tests the rebuilding of pages from shapes, always through Page::from_shape. One test feeds
 * hand-written damaged shapes and compares the printed tree; the other grows random pages,
 * converts them to shapes and back, and expects the same arrangement with fresh pane ids. Trees
 * are compared as text, so shares need to agree only to the four significant digits the printer
 * writes.
 */
#include "layout/shape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "build_helpers.hpp"

namespace tarnwick::layout {
namespace {

using namespace test;

// The return relies on Shape's implicit constructor from ShapePane; the tabs go in unfiltered, so
// duplicates reach the code under test.
Shape sp(std::vector<std::uint64_t> tabs, std::uint64_t active = 0) {
  ShapePane p;
  for (auto t : tabs) p.tabs.push_back(TabId{t});
  p.active = active;
  return p;
}
Shape split(Axis a, std::vector<std::pair<float, Shape>> c) { return ShapeSplit{a, std::move(c)}; }

// Each row holds one kind of damage and the tree it should become. Weights are relative: 2 and 6
// sum to 8 and give 0.25 and 0.75. One unusable weight discards the proportions of its whole
// group, not just its own.
TEST(Shape, BuildingRepairsDamagedRecords) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    Shape shape;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"no tabs at all", split(Axis::Row, {{1, sp({})}, {1, sp({})}}), "P0()"},
      {"duplicate tab dropped from the later pane",
       split(Axis::Row, {{1, sp({1})}, {1, sp({1, 2})}}), "row[0.5 P0(1) 0.5 P1(2)]"},
      {"split with one survivor disappears", split(Axis::Column, {{1, sp({1})}, {1, sp({1})}}),
       "P0(1)"},
      {"collapsed inner split joins the row",
       split(Axis::Row, {{1, sp({1})}, {1, split(Axis::Column, {{1, sp({2})}, {1, sp({2})}})}}),
       "row[0.5 P0(1) 0.5 P1(2)]"},
      {"relative weights", split(Axis::Row, {{2, sp({1})}, {6, sp({2})}}),
       "row[0.25 P0(1) 0.75 P1(2)]"},
      {"zero weight resets all", split(Axis::Row, {{0, sp({1})}, {1, sp({2})}}),
       "row[0.5 P0(1) 0.5 P1(2)]"},
      {"NaN weight resets all", split(Axis::Row, {{1, sp({1})}, {nan, sp({2})}}),
       "row[0.5 P0(1) 0.5 P1(2)]"},
      {"active out of range", sp({1, 2}, 5), "P0(1*,2)"},
      {"active out of range after dropping a duplicate", sp({1, 1, 2}, 2), "P0(1*,2)"},
      {"five levels refused",
       split(Axis::Row,
             {{1, sp({1})},
              {1, split(Axis::Column,
                        {{1, sp({2})},
                         {1, split(Axis::Row,
                                   {{1, sp({3})},
                                    {1, split(Axis::Column,
                                              {{1, sp({4})},
                                               {1, split(Axis::Row,
                                                         {{1, sp({5})}, {1, sp({6})}})}})}})}})}}),
       nullptr},
  };
  for (auto& c : cases) {
    auto page = Page::from_shape(c.shape);
    if (!c.expected) {
      // The last case nests five groups, one more than the four levels a page allows, and is
      // refused rather than trimmed.
      EXPECT_FALSE(page) << c.name;
      continue;
    }
    ASSERT_TRUE(page) << c.name;
    EXPECT_EQ(print(page->root()), c.expected) << c.name;
    // Dropped panes must not use up ids. In the case with one survivor the second pane loses its
    // only tab as a duplicate and takes no id, so next is 1. The shape without tabs also expects
    // 1, for the empty pane P0.
    EXPECT_EQ(page->next(), page->root().is_pane() ? 1u : page->panes().size()) << c.name;
  }
}

// Random pages built through the page operations round-trip through their shape.
TEST(Shape, RoundTripOfRandomPages) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 300; ++round) {
    Page page(TabId{1});
    std::uint64_t next_tab = 2;
    // Results are ignored on purpose: a refused split, for instance one nested too deep, leaves a
    // valid page and merely skips a tab number.
    for (int step = 0; step < 12; ++step) {
      auto panes = page.panes();
      PaneId target = panes[rng() % panes.size()]->id;
      switch (rng() % 3) {
        case 0:
          (void)page.split(target, static_cast<Edge>(rng() % 4), TabId{next_tab++}, area(),
                           no_mins());
          break;
        case 1: (void)page.insert_tab(target, rng() % 3, TabId{next_tab++}); break;
        case 2: (void)page.append_column(TabId{next_tab++}, area(), no_mins()); break;
      }
    }
    auto back = Page::from_shape(page.shape());
    ASSERT_TRUE(back) << print(page.root());
    // Same arrangement with panes renumbered in pre-order: compare the shapes' texts.
    auto strip_ids = [](const Page& p) {
      // Removes the digits after each P, so "row[0.5 P0(1) 0.5 P3(2)]" becomes "row[0.5 P(1) 0.5
      // P(2)]". Tab numbers, the mark of the active tab and the shares stay and are compared.
      std::string s = print(p.root());
      std::string out;
      for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 'P') {
          while (i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) ++i;
          out += 'P';
          continue;
        }
        out += s[i];
      }
      return out;
    };
    EXPECT_EQ(strip_ids(*back), strip_ids(page));
    EXPECT_EQ(back->next(), back->panes().size());
    std::uint64_t expected_id = 0;
    // The build numbers panes depth first, the order in which panes() is expected to list them, so
    // the ids must read 0, 1, 2 and so on.
    for (auto* p : back->panes()) EXPECT_EQ(p->id.value, expected_id++);
  }
}

}  // namespace
}  // namespace tarnwick::layout
