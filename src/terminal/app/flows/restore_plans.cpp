/*
 * Turns saved windows into plans for the windows to open again. Each saved window loses its
 * workspaces without tabs, has its bounds checked by on_screen, and then becomes one plan in
 * Workbench mode or one plan per remaining workspace in the other mode. The state of each saved
 * machine is asked for through the caller's callback while the plan is built.
 */
#include <algorithm>
#include <cmath>

#include "terminal/app/flows/restore_keeper.hpp"

namespace tarnwick::app::restore {

std::optional<Bounds> on_screen(const config::Bounds& saved,
                                const std::vector<windows::Display>& displays, std::size_t primary,
                                windows::MinSize min) {
  if (!std::isfinite(saved.x) || !std::isfinite(saved.y) || !std::isfinite(saved.w) ||
      !std::isfinite(saved.h)) {
    return std::nullopt;
  }
  // Raising to the minimum size comes first, so the overlap below is measured on the size the
  // window will really have.
  const Bounds raised{saved.x, saved.y, std::max(saved.w, min.width),
                      std::max(saved.h, min.height)};
  for (const auto& d : displays) {
    const auto& b = d.full;
    const float left = std::max(raised.x, b.x);
    const float top = std::max(raised.y, b.y);
    const float right = std::min(raised.x + raised.width, b.x + b.width);
    const float bottom = std::min(raised.y + raised.height, b.y + b.height);
    // Without overlap the difference is negative and counts as 0. On a display spanning x 0 to
    // 1920, a window at x 1900 and 800 wide shows 1920 - 1900 = 20.
    if (std::max(0.0f, right - left) >= MIN_VISIBLE_W &&
        std::max(0.0f, bottom - top) >= MIN_VISIBLE_H) {
      return raised;
    }
  }
  Bounds area{0, 0, raised.width, raised.height};
  if (primary < displays.size()) area = displays[primary].visible;
  return windows::centred(raised, area);
}

std::vector<Plan> plans(
    const std::vector<config::SavedWindow>& saved, config::settings::UiMode mode,
    const std::vector<windows::Display>& displays, std::size_t primary,
    const std::function<workspace::MachineNow(const config::SavedMachine&)>& now) {
  const auto min = windows::min_size(mode);
  std::vector<Plan> out;
  for (const auto& window : saved) {
    // (index in the saved window, workspace)
    std::vector<std::pair<std::size_t, const config::SavedWorkspace*>> kept;
    for (std::size_t i = 0; i < window.workspaces.size(); ++i) {
      if (window.workspaces[i].tab_count() > 0) kept.emplace_back(i, &window.workspaces[i]);
    }
    if (kept.empty()) continue;
    std::optional<Bounds> bounds;
    if (window.bounds) bounds = on_screen(*window.bounds, displays, primary, min);
    auto planned = [&](const config::SavedWorkspace& ws) {
      PlannedWorkspace p{ws, {}};
      for (const auto& m : ws.machines) p.machines.push_back(now(m));
      return p;
    };

    if (mode == config::settings::UiMode::Workbench) {
      Plan plan;
      plan.bounds = bounds;
      plan.maximized = window.maximized;
      for (std::size_t k = 0; k < kept.size(); ++k) {
        // The saved index counts dropped workspaces too. With workspace 0 empty and 2 active, kept
        // holds 1 and 2, so active becomes 1.
        if (window.active && kept[k].first == *window.active) plan.active = k;
        plan.workspaces.push_back(planned(*kept[k].second));
      }
      out.push_back(std::move(plan));
      continue;
    }
    // A mini window holds one workspace: the active one first, at the saved place.
    const std::size_t first = window.active.value_or(0);
    // Stable, so the others keep their saved order; if the active workspace was dropped, nothing
    // moves.
    std::stable_partition(kept.begin(), kept.end(),
                          [&](const auto& k) { return k.first == first; });
    for (std::size_t i = 0; i < kept.size(); ++i) {
      Plan plan;
      plan.active = 0;
      plan.workspaces.push_back(planned(*kept[i].second));
      if (bounds) {
        Bounds b = *bounds;
        b.x += MINI_OFFSET * float(i);
        b.y += MINI_OFFSET * float(i);
        plan.bounds = b;
      }
      plan.maximized = i == 0 && window.maximized;
      out.push_back(std::move(plan));
    }
  }
  return out;
}

}  // namespace tarnwick::app::restore
