#pragma once

// Whole-file reading for the catalogue's own files.

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::config::catalogue_io {

// connections.toml and quick_connect.toml: thousands of connections fit many times over.
inline constexpr std::size_t kCatalogueLimit = std::size_t{16} << 20;

// The file's bytes through `read_whole_file`; the error keeps the operating system's code
// (ENOENT for a missing file, EISDIR for a folder) and says what was refused.
base::Result<std::string, IoError> read_file(const std::filesystem::path& path,
                                             std::size_t limit = kCatalogueLimit);

bool is_missing(const IoError& e);

}  // namespace tarnwick::config::catalogue_io
