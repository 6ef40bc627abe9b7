#pragma once

// The start of all diagnostics: the log file, the panic hook, the start banner and the crash
// report set-up. Called once by the program entry after the data directory and the settings are
// known, before the UI's event loop starts.

#include <chrono>
#include <filesystem>

#include "config/settings.hpp"

namespace tarnwick::diag {

void init(const std::filesystem::path& data_dir, const config::Settings& settings,
          bool debug_switch, bool frame_stats_switch);

// Follows the settings' debug and frame-statistics switches while the program runs ("--debug" and
// "--frame-stats" keep them on).
void apply(const config::Settings& settings);

// When init began (the first call wins); start-up times are measured from it.
std::chrono::steady_clock::time_point started();
bool force_frame_stats();

}  // namespace tarnwick::diag
