/*
 * Works out the smallest size of a pane from the kinds of all its tabs, not just the selected one.
 */
#include "terminal/model/pane_mins.hpp"

#include <algorithm>

namespace tarnwick::model {

std::pair<float, float> PaneMins::pane(const layout::Pane& pane) const {
  float w = layout::DEFAULT_MIN_WIDTH, h = layout::DEFAULT_MIN_HEIGHT;
  if (pane.tabs.empty() || tabs_.empty()) return {w, h};
  for (TabId id : pane.tabs) {
    auto it = tabs_.find(id);
    // An id without a tab adds nothing, so the defaults stand.
    if (it == tabs_.end()) continue;
    bool term = it->second.kind == TabKind::Terminal;
    w = std::max(w, term ? layout::TERMINAL_MIN_WIDTH : layout::DEFAULT_MIN_WIDTH);
    h = std::max(h, term ? layout::TERMINAL_MIN_HEIGHT : layout::DEFAULT_MIN_HEIGHT);
  }
  return {w, h};
}

}  // namespace tarnwick::model
