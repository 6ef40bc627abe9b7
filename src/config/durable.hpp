#pragma once

// Whole-file replacement that survives a crash or power cut: readers always find the complete
// old file or the complete new one, never a mix and never an empty file.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::config::durable {

// The sibling ".<name>.tmp" that receives the new content, or none when `path` names no file
// (empty, a root, or ending in "." or "..").
std::optional<std::filesystem::path> staging(const std::filesystem::path& path);

// Writes `bytes` to the staging file, flushes it, renames it over `path` and flushes the folder.
// A file that is replaced keeps its permission bits; a new file is created 0600, because
// everything written here is the user's own data. The parent folder must exist.
base::Result<void, IoError> replace(const std::filesystem::path& path, std::string_view bytes);
base::Result<void, IoError> replace(const std::filesystem::path& path,
                                    std::span<const unsigned char> bytes);

// Flushes a folder so that a rename or deletion inside it is on disk. Never fails.
void sync_dir(const std::optional<std::filesystem::path>& folder);

}  // namespace tarnwick::config::durable
