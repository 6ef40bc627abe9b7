#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace tarnwick::config {

// The whole content of a file, or the errno of the failure (ENOENT when it does not exist;
// EFBIG once it holds more than `limit` bytes, without reading further).
base::Result<std::string, int> read_whole_file(const std::filesystem::path& path,
                                               std::size_t limit = SIZE_MAX);

}  // namespace tarnwick::config
