#pragma once

// Whole-file reading for the catalogue's own files.

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::config::catalogue_io {

// The file's bytes; the error keeps the operating system's code (ENOENT for a missing file,
// EISDIR for a folder).
base::Result<std::string, IoError> read_file(const std::filesystem::path& path);

bool is_missing(const IoError& e);

}  // namespace tarnwick::config::catalogue_io
