/*
 * Runs a text search over one engine terminal and turns its matches into spans for the viewport.
 * search_set creates the engine search on the first non-empty needle and afterwards only swaps the
 * needle; without that object the other calls return empty results. search_update does a bounded
 * amount of feeding and ticking, then reads the counters, so a caller repeats it until `complete`
 * is set. search_spans takes the grid size from frame_ rather than from the engine, so its spans
 * fit the frame last read.
 */
#include <algorithm>

#include "vt/engine/engine.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::vt {
namespace {

using engine::Status;

// Work per search_update: enough to finish a typical scrollback in a few frames, little enough
// that one frame never stalls.
constexpr int kFeedsPerUpdate = 4;
// With four feeds per update this caps one call at 1024 ticks.
constexpr int kTicksPerFeed = 256;

struct ViewportPoint {
  uint16_t col = 0;
  uint16_t row = 0;
  bool valid = false;
};

}  // namespace

base::Result<void, Error> Terminal::search_set(std::string_view needle) {
  if (needle.empty()) {
    search_.reset();
    return base::Ok{};
  }
  if (!search_) {
    // Created in a local first, so a failure leaves search_ null and searching() still false.
    std::unique_ptr<engine::Search> created;
    const Status s = engine::Search::create(*terminal_, created);
    if (s != Status::ok) return base::err(Error{"search_new", engine::code(s)});
    search_ = std::move(created);
  }
  const Status s = search_->set_needle(needle);
  if (s != Status::ok) return base::err(Error{"search needle", engine::code(s)});
  return base::Ok{};
}

SearchState Terminal::search_step(bool forward) {
  if (!search_) return {};
  (void)(forward ? search_->select_next() : search_->select_prev());
  return search_update();
}

SearchState Terminal::search_update() {
  if (!search_) return {};
  for (int round = 0; round < kFeedsPerUpdate; ++round) {
    if (search_->feed() != Status::ok) break;
    engine::SearchStatus status = engine::SearchStatus::running;
    for (int tick = 0; tick < kTicksPerFeed; ++tick) {
      // This leaves the tick loop only; unless the search is complete, the next round feeds it
      // again.
      if (search_->tick(status) != Status::ok || status != engine::SearchStatus::running) break;
    }
    if (status == engine::SearchStatus::complete) break;
  }
  SearchState state;
  uint64_t total = 0;
  state.total = search_->get_total_matches(total) == Status::ok ? total : 0;
  engine::SearchStatus status = engine::SearchStatus::running;
  state.complete =
      search_->get_status(status) == Status::ok && status == engine::SearchStatus::complete;
  uint64_t selected = 0;
  if (search_->get_selected_index(selected) == Status::ok) state.selected = selected;
  return state;
}

void Terminal::search_clear() { search_.reset(); }

std::vector<MatchSpan> Terminal::search_spans() const {
  std::vector<MatchSpan> spans;
  if (!search_) return spans;
  const uint16_t C = frame_.cols;
  const size_t R = frame_.rows.size();
  const uint16_t last_col = C == 0 ? 0 : C - 1;
  const uint16_t last_row = R == 0 ? 0 : static_cast<uint16_t>(std::min<size_t>(R - 1, 0xFFFF));

  auto to_viewport = [&](const engine::GridRef& ref) {
    ViewportPoint p;
    engine::Coordinate at;
    if (terminal_->point_from_grid_ref(ref, engine::PointTag::viewport, at) == Status::ok &&
        at.row < R) {
      p = {at.col, static_cast<uint16_t>(at.row), true};
    }
    return p;
  };

  ViewportPoint selected_start;
  engine::Selection selected;
  if (search_->get_selected_match(selected) == Status::ok)
    selected_start = to_viewport(selected.start);

  size_t needed = 0;
  // Called with no room to learn the count: success here means there was nothing to store, so the
  // expected path is a failure that still fills in `needed`.
  if (search_->get_viewport_matches({}, needed) == Status::ok || needed == 0) return spans;
  std::vector<engine::Selection> matches(needed);
  size_t len = 0;
  if (search_->get_viewport_matches(matches, len) != Status::ok) return spans;
  matches.resize(std::min(len, matches.size()));

  for (const engine::Selection& m : matches) {
    ViewportPoint start = to_viewport(m.start);
    ViewportPoint end = to_viewport(m.end);
    // The end is clamped to the last visible cell, but `valid` stays false so the test below can
    // tell a clamped end from a real one.
    if (!end.valid) end = {last_col, last_row, false};
    bool is_selected = false;
    if (!start.valid) {
      // A match that began above the viewport: show its visible part from the top-left, and
      // never as the selected one, since its start cannot be compared.
      if (!end.valid) continue;
      start = {0, 0, false};
    } else {
      is_selected = selected_start.valid && selected_start.col == start.col &&
                    selected_start.row == start.row;
    }
    // On an 80-column grid, a match from column 78 of row 2 to column 1 of row 3 becomes two
    // spans: row 2, 78 to 79, and row 3, 0 to 1.
    const uint16_t stop_row = std::min(last_row, end.row);
    if (start.row > stop_row) continue;
    // The counter is wider than the rows, because a 16-bit one would wrap and never pass a
    // stop_row of 0xFFFF.
    for (uint32_t y = start.row; y <= stop_row; ++y) {
      const uint16_t first = y == start.row ? start.col : 0;
      const uint16_t last = y == end.row ? end.col : last_col;
      if (first > last) continue;
      spans.push_back(
          MatchSpan{static_cast<uint16_t>(y), first, std::min(last, last_col), is_selected});
    }
  }
  return spans;
}

}  // namespace tarnwick::vt
