#pragma once

// Showing a local file in the desktop's file manager: the file manager's D-Bus interface
// (org.freedesktop.FileManager1 ShowItems) selects the file in its folder when some program
// owns that name on the session bus; otherwise the folder is opened. The file itself is never
// opened: a downloaded script or document must not run or launch by a "Show in folder".

#include <filesystem>
#include <functional>

namespace tarnwick::app {

// `open_folder` opens a folder (none: the desktop's handler through Qt). Returns at once; the
// bus is asked without waiting on the UI thread.
void reveal(const std::filesystem::path& file,
            std::function<void(const std::filesystem::path&)> open_folder = nullptr);

}  // namespace tarnwick::app
