// Seeded random operations on pages: after every operation the page passes its own check, and a
// failed operation leaves it exactly as it was.

#include <gtest/gtest.h>

#include <random>

#include "build_helpers.hpp"
#include "layout/page.hpp"

namespace tarnwick::layout {
namespace {

using namespace test;

// Runs up to 200 x 40 = 8000 operations from a fixed seed. Each step picks a pane and a tab,
// copies the page, applies one of eight operations and then checks the result, whether or not the
// operation succeeded. The counts at the end guard against a run in which nearly everything fails
// or nothing does.
TEST(PageProperties, InvariantsHoldAndFailuresChangeNothing) {
  std::mt19937 rng(7);
  UniformMins mins(240, 157);
  const Rect areas[] = {{0, 0, 1920, 1080}, {0, 0, 800, 600}, {0, 0, 3000, 400}};
  int failures = 0, successes = 0;
  for (int round = 0; round < 200; ++round) {
    Page page(TabId{1});
    std::uint64_t next_tab = 2;
    const Rect& a = areas[round % 3];
    for (int step = 0; step < 40; ++step) {
      // Fetched again at each step, since the previous operation may have split or removed panes.
      auto panes = page.panes();
      const Pane* target = panes[rng() % panes.size()];
      std::vector<TabId> all;
      for (auto* p : panes) all.insert(all.end(), p->tabs.begin(), p->tabs.end());
      // The list is empty when the page is down to its one empty pane; 999 is then a tab the page
      // does not hold, so closing or moving it has to fail.
      TabId some = all.empty() ? TabId{999} : all[rng() % all.size()];
      const Page before = page;
      bool ok = true;
      switch (rng() % 8) {
        case 0:
          // The counter advances even if the split fails, so a tab id drawn from it is never
          // reused within a round.
          ok = bool(
              page.split(target->id, static_cast<Edge>(rng() % 4), TabId{next_tab++}, a, mins));
          break;
        case 1:
          // About half the draws reuse a tab that is already on the page, to provoke the duplicate
          // error.
          ok = bool(
              page.insert_tab(target->id, rng() % 4, TabId{rng() % 2 ? next_tab++ : some.value}));
          break;
        case 2: ok = bool(page.close_tab(some)); break;
        case 3:
          ok = bool(page.append_column_width(TabId{next_tab++}, a, mins,
                                             static_cast<float>(rng() % 900)));
          break;
        case 4: ok = bool(page.prepend_column(TabId{next_tab++}, false, a, mins, 0)); break;
        case 5: {
          // All four spots are built before one is chosen, so the generator advances by the same
          // number of draws whichever is used.
          DropSpot spots[] = {drop::TabBar{target->id, rng() % 3},
                              drop::Edge{target->id, static_cast<Edge>(rng() % 4), true},
                              drop::Pane{target->id}, drop::NewPageButton{}};
          ok = bool(page.move_tab(some, spots[rng() % 4], a, mins));
          break;
        }
        case 6: {
          auto dividers = page.layout(a).dividers;
          // A single pane has no divider to drag. This continue belongs to the step loop, so the
          // step skips the check and counts as neither success nor failure.
          if (dividers.empty()) continue;
          auto& d = dividers[rng() % dividers.size()];
          // Gives offsets from -1000 to 1000. The cast to int comes before the subtraction because
          // the generator's values are unsigned and would wrap below zero.
          ok = bool(page.drag_divider(d.path, d.index, a, mins,
                                      static_cast<float>(static_cast<int>(rng() % 2001) - 1000)));
          break;
        }
        case 7: ok = bool(page.select_tab(target->id, rng() % 3)); break;
      }
      auto problem = page.check();
      ASSERT_FALSE(problem) << *problem << " after step " << step << " in " << print(page.root());
      if (!ok) {
        ++failures;
        EXPECT_TRUE(page == before)
            << "a failed operation changed the page: " << print(before.root()) << " -> "
            << print(page.root());
      } else {
        ++successes;
      }
    }
  }
  // Both roads were exercised.
  EXPECT_GT(failures, 100);
  EXPECT_GT(successes, 1000);
}

}  // namespace
}  // namespace tarnwick::layout
