#pragma once

// The shell's bookkeeping of the restore record: the record waiting for the user's answer, the
// last one written, where every window is, and whether the layout may be saved yet. And the pure
// steps of a restore: which windows open where, and whether saved bounds still lie on a display.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/restore.hpp"
#include "config/settings.hpp"
#include "terminal/app/placement.hpp"
#include "terminal/app/win.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::restore {

struct Placement {
  Bounds bounds;
  bool maximized = false;  // or full screen
};

struct Keeper {
  std::optional<config::Saved> pending;
  std::optional<config::Saved> written;
  std::optional<std::string> last_error;
  std::map<WindowId, Placement> bounds;
  // Nothing is written before start-up has settled what to do with the last record, so an
  // unanswered question or a demonstration run never overwrites it.
  bool ready = false;
};

struct PlannedWorkspace {
  config::SavedWorkspace saved;
  std::vector<workspace::MachineNow> machines;
};

struct Plan {
  std::optional<std::size_t> active;
  std::vector<PlannedWorkspace> workspaces;
  std::optional<Bounds> bounds;
  bool maximized = false;
};

using MachineMapper = workspace::MachineMapper;

// At least this much of a window must lie on some display for its saved place to be kept.
inline constexpr float MIN_VISIBLE_W = 48, MIN_VISIBLE_H = 32;
inline constexpr float MINI_OFFSET = 30;

// The saved bounds raised to the minimum size, kept where they were when enough of them lies on
// a display, else centred on the main one; none for non-finite numbers.
std::optional<Bounds> on_screen(const config::Bounds& saved,
                                const std::vector<windows::Display>& displays, std::size_t primary,
                                windows::MinSize min);

// One plan per saved window in workbench mode, one per workspace in mini mode; workspaces
// without tabs are left out, and so are windows left with none.
std::vector<Plan> plans(
    const std::vector<config::SavedWindow>& saved, config::settings::UiMode mode,
    const std::vector<windows::Display>& displays, std::size_t primary,
    const std::function<workspace::MachineNow(const config::SavedMachine&)>& now);

}  // namespace tarnwick::app::restore
