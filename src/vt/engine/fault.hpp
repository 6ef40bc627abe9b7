#pragma once

// Fault injection for callers' tests. Most engine calls cannot fail in practice (nothing is
// allocated through a fallible allocator, options are typed), yet callers must handle a failure
// of each. A test arms a fault for one call; the next time that call runs on the same thread it
// returns the armed status without doing anything. Costs one thread-local load when unused.

#include <cstdint>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine::fault {

// One entry per fallible call. Setters of the terminal use the option numbers of Option
// (terminal.hpp) offset by 100, so every option can be failed on its own.
enum class Call : uint16_t {
  terminal_new = 1,
  render_state_new = 2,
  row_iterator_new = 3,
  row_cells_new = 4,
  resize = 5,
  render_state_update = 6,
  render_state_get = 7,
  row_get = 8,
  row_cells_get = 9,
  terminal_get = 10,
  grid_ref = 11,
  grid_ref_track = 12,
  tracked_point = 13,
  point_from_grid_ref = 14,
  selection_format = 15,
  search_new = 16,
  search_set = 17,
  search_feed = 18,
  search_tick = 19,
  search_get = 20,
  key_encoder_new = 21,
  key_event_new = 22,
  key_encode = 23,
  mouse_encoder_new = 24,
  mouse_event_new = 25,
  mouse_encode = 26,
  paste_encode = 27,
  color_scheme_report_encode = 28,
  terminal_set = 100,  // + option number
};

constexpr Call set_call(uint16_t option) { return static_cast<Call>(100 + option); }

// Arms `call` to fail with `status` on its next `skip + 1`-th run (skip runs succeed first).
void fail(Call call, Status status, uint32_t skip = 0);
// Disarms every fault of this thread.
void clear();

namespace detail {
extern thread_local bool armed;
Status take(Call call);
}  // namespace detail

// Used by the engine at the top of each fallible call.
inline Status check(Call call) {
  if (!detail::armed) return Status::ok;
  return detail::take(call);
}

}  // namespace tarnwick::vt::engine::fault
