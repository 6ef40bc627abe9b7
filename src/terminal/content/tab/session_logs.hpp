#pragma once

// Starting a session log for a terminal tab from the application: where logs go, and making the
// file off the UI thread before the tab takes it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "config/settings.hpp"

namespace tarnwick::content::tab {

class TerminalTab;

// The folder setting when there is one, else "session-logs" in the data folder.
std::filesystem::path log_dir(const config::Settings& settings,
                              const std::filesystem::path& data_dir);

// Makes a log named after the tab's machine (`name`, empty when it has none) with the format the
// settings ask for, and hands it to the tab. A tab that already logs keeps its log. When no log
// can be made, `failed` runs on the UI thread with the folder and the error in the interface
// language (the shell shows its dialog there).
void start_log(
    const std::shared_ptr<TerminalTab>& tab, const std::string& name,
    const config::Settings& settings, const std::filesystem::path& data_dir,
    std::function<void(const std::filesystem::path& folder, const std::string& error)> failed);

}  // namespace tarnwick::content::tab
