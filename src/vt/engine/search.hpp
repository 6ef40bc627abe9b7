#pragma once

// Incremental search of the scrollback and the active screen. feed() takes in what changed since
// the last feed; each tick() scans a bounded number of lines, so a long scrollback is searched
// over many ticks without stalling the caller. Matching ignores the case of letters (simple case
// folding) and may cross a soft wrap. Index 0 is the newest (bottom-most) match; "next" steps
// toward older text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine {

class Terminal;

enum class SearchOption : uint16_t { needle = 0, select_next = 1, select_prev = 2 };
enum class SearchStatus : int32_t { running = 0, feed_required = 1, complete = 2 };
enum class SearchData : uint16_t {
  status = 0,
  total_matches = 2,
  selected_index = 3,
  selected_match = 4,
  viewport_matches = 6,
};

// Lines scanned per tick.
constexpr size_t kSearchLinesPerTick = 256;

class Search {
 public:
  // The search reads `terminal`, which must outlive it.
  static Status create(Terminal& terminal, std::unique_ptr<Search>& out);
  ~Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // A new needle restarts the scan (an empty needle matches nothing). The selected match is kept
  // when it still matches.
  Status set_needle(std::string_view needle);
  // Select the next older / newer match; the first step selects the newest match.
  Status select_next();
  Status select_prev();

  // Takes in new or changed content; needed again when tick() reports feed_required.
  Status feed();
  Status tick(SearchStatus& status);

  Status get_status(SearchStatus& out) const;
  Status get_total_matches(uint64_t& out) const;
  // no_value when no match is selected.
  Status get_selected_index(uint64_t& out) const;
  Status get_selected_match(Selection& out) const;
  // Matches touching the viewport, oldest first. When `buffer` is too small, fails with
  // out_of_space and `len` the needed count; with no visible match succeeds with len 0.
  Status get_viewport_matches(std::span<Selection> buffer, size_t& len) const;

  struct Impl;

 private:
  Search();
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick::vt::engine
