#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace tarnwick::config {

// The whole content of a file, or the errno of the failure (ENOENT when it does not exist).
base::Result<std::string, int> read_whole_file(const std::filesystem::path& path);

}  // namespace tarnwick::config
