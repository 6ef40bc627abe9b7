#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "layout/geometry.hpp"

namespace tarnwick::workspace::commands {

// The nearest pane in a direction: the smallest gap, then the larger overlap, then list order.
std::optional<layout::PaneId> neighbor(
    const std::vector<std::pair<layout::PaneId, layout::Rect>>& panes, layout::PaneId current,
    layout::Edge direction);

}  // namespace tarnwick::workspace::commands
