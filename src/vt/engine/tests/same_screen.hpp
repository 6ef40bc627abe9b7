#pragma once

// Two terminals fed the same bytes in different ways must hold the same screen: every cell byte
// for byte, wrap flags, grapheme marks, the cursor with its wrap state, the pen and the character
// REP repeats.

#include <cstring>

#include <gtest/gtest.h>

#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine::testing {

inline void expect_same_screen(const TerminalCore& a, const TerminalCore& b, uint32_t seed) {
  ASSERT_EQ(a.scr == &a.alternate, b.scr == &b.alternate);
  const Screen& sa = *a.scr;
  const Screen& sb = *b.scr;
  EXPECT_EQ(sa.x, sb.x) << "seed " << seed;
  EXPECT_EQ(sa.y, sb.y) << "seed " << seed;
  EXPECT_EQ(sa.pending_wrap, sb.pending_wrap) << "seed " << seed;
  EXPECT_EQ(a.last_printed, b.last_printed) << "seed " << seed;
  EXPECT_TRUE(a.pen == b.pen) << "seed " << seed;
  for (uint16_t y = 0; y < a.rows; ++y) {
    const Row& ra = sa.at(y);
    const Row& rb = sb.at(y);
    ASSERT_EQ(ra.cells.size(), rb.cells.size());
    for (size_t x = 0; x < ra.cells.size(); ++x)
      ASSERT_EQ(std::memcmp(&ra.cells[x], &rb.cells[x], sizeof(Cell)), 0)
          << "seed " << seed << " row " << y << " col " << x;
    EXPECT_EQ(ra.wrapped, rb.wrapped) << "seed " << seed << " row " << y;
    for (uint16_t x = 0; x < ra.cells.size(); ++x) {
      const Extra* ea = ra.extra_at(x);
      const Extra* eb = rb.extra_at(x);
      ASSERT_EQ(ea == nullptr, eb == nullptr) << "seed " << seed << " row " << y << " col " << x;
      if (ea) {
        EXPECT_EQ(ea->cps, eb->cps) << "seed " << seed << " row " << y << " col " << x;
      }
    }
  }
}

}  // namespace tarnwick::vt::engine::testing
