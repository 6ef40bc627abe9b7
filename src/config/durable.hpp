#pragma once

// Whole-file replacement that survives a crash or power cut: readers always find the complete
// old file or the complete new one, never a mix and never an empty file.

#include <sys/types.h>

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

// The file a write of `path` changes: `path` itself, or, when `path` is a symbolic link, the
// file at the end of its links (which need not exist yet). ELOOP past 40 links.
base::Result<std::filesystem::path, IoError> written_path(const std::filesystem::path& path);

struct Options {
  // Stage in "<name>.tmp" rather than the hidden ".<name>.tmp".
  bool plain_staging = false;
  // Permission bits the file gets whatever the replaced one had.
  std::optional<mode_t> mode;
  // Flush the file and its folder to disk. A record written often and cheap to lose goes
  // without: the rename still keeps it whole against a crash of the program.
  bool flush = true;
};

// Writes `bytes` to the staging file, flushes it, renames it over `path` and flushes the folder.
// A file that is replaced keeps its permission bits; a new file is created 0600, because
// everything written here is the user's own data. A link at `path` stays: the file it leads to
// is the one replaced. The parent folder must exist.
//
// The staging file is made new and locked while it is written. A second writer of the same file
// waits for the first rather than taking its staging file away; what a crashed writer left is
// removed.
base::Result<void, IoError> replace(const std::filesystem::path& path, std::string_view bytes,
                                    const Options& options = {});
base::Result<void, IoError> replace(const std::filesystem::path& path,
                                    std::span<const unsigned char> bytes);

// Flushes a folder so that a rename or deletion inside it is on disk. Never fails.
void sync_dir(const std::optional<std::filesystem::path>& folder);

}  // namespace tarnwick::config::durable
