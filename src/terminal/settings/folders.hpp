#pragma once

// Folders the pages show and open: where logs and crash reports of a data directory are, and
// how many reports there are.

#include <cstddef>
#include <filesystem>

namespace tarnwick::settings::folders {

// The folder of the settings file ("." when the path has none): the data directory.
std::filesystem::path base_of(const std::filesystem::path& settings_path);
std::filesystem::path logs(const std::filesystem::path& base);
std::filesystem::path crashes(const std::filesystem::path& base);
// Entries of <base>/logs/crashes whose extension is exactly ".txt"; 0 when it cannot be read.
// (The crash module counts the same way, but sits above the dialog.)
std::size_t crash_reports(const std::filesystem::path& base);

}  // namespace tarnwick::settings::folders
