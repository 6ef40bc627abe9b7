#pragma once

// Lines that scrolled off the top of the primary screen, stored compactly: trailing blanks are
// trimmed, styles are stored once per run of equal cells, and ASCII text takes a byte per cell
// (lines of other scripts three). Lines live in large
// blocks that are dropped whole as the oldest lines are pruned, so pushing a line allocates only
// when a block fills up.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "vt/engine/grid.hpp"

namespace tarnwick::vt::engine {

class Scrollback {
 public:
  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // Absolute number of line 0; grows as old lines are pruned.
  uint64_t first_abs() const { return first_abs_; }

  void push(const Row& row);
  // Fills `out` (resized to `cols`, padded with blanks) with line i, 0 the oldest.
  void get(size_t i, Row& out, uint16_t cols) const;
  bool wrapped(size_t i) const { return lines_[i].wrapped; }
  uint16_t cell_count(size_t i) const { return lines_[i].cells; }
  // Removes and returns the newest line (used when the screen grows taller).
  void pop_newest(Row& out, uint16_t cols);
  void clear();

  void set_max_lines(size_t n);
  void set_max_bytes(size_t n);  // 0: no limit
  size_t max_lines() const { return max_lines_; }
  size_t bytes() const;

  // Appends line i of `other` as it is stored (reflow keeps lines that need no rewrapping).
  void push_copy(const Scrollback& other, size_t i);
  // Takes the lines of `other` (after reflow), keeping this object's limits.
  void swap_lines(Scrollback& other);
  void set_first_abs(uint64_t v) { first_abs_ = v; }

 private:
  struct Line {
    uint32_t block;  // index relative to blocks_ front, offset by block_base_
    uint32_t offset;
    uint32_t len;
    uint16_t cells;
    bool wrapped;
    bool mixed;  // cells stored three bytes each, not as UTF-8 text
  };
  // Left uninitialised: every byte a line refers to is written before it is read, and zeroing
  // 64 KiB per block would double the memory traffic of scrolling.
  struct Block {
    std::unique_ptr<char[]> data;
    size_t size = 0;
  };
  void prune();
  char* reserve(size_t n, uint32_t& block, uint32_t& offset);
  void drop_front_block();

  std::deque<Line> lines_;
  std::deque<Block> blocks_;
  // The last block pruned, kept for the next one: a full scrollback then scrolls without
  // allocating.
  Block spare_;
  uint64_t block_base_ = 0;  // absolute number of blocks_.front()
  size_t block_used_ = 0;    // bytes used in blocks_.back()
  uint64_t first_abs_ = 0;
  size_t max_lines_ = 10000;
  size_t max_bytes_ = 0;
  size_t bytes_ = 0;
};

}  // namespace tarnwick::vt::engine
