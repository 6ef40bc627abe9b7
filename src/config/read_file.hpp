#pragma once

// The one way a local file from outside the program is read whole. A user may leave anything
// where a file is expected: a named pipe that never delivers, a link to /dev/zero that never
// ends, a folder, a device. Only a regular file is read, and never more of it than the caller's
// cap, counted while reading (a size looked up first can change before the read).

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "base/result.hpp"

namespace tarnwick::config {

// The error for something that is not a regular file and not a folder (a pipe, a device, a
// socket); a folder gives EISDIR.
inline constexpr int kNotRegularFile = ENODEV;

inline constexpr std::size_t kMiB = std::size_t{1} << 20;
// The cap for callers that name none: far above any file the program reads, far below memory.
inline constexpr std::size_t kDefaultReadLimit = 64 * kMiB;

// The whole content of a file, or the errno of the failure: ENOENT when it does not exist,
// EISDIR for a folder, `kNotRegularFile` for anything else that is not a regular file, EFBIG
// once it holds more than `limit` bytes (nothing further is read). Never waits on a pipe.
base::Result<std::string, int> read_whole_file(const std::filesystem::path& path,
                                               std::size_t limit = kDefaultReadLimit);

// The same checks, handing each block to `take` as it arrives; the block buffer is wiped at the
// end, so a caller keeping secrets (the vault) leaves no copy behind.
base::Result<void, int> read_whole_file(
    const std::filesystem::path& path, std::size_t limit,
    const std::function<void(std::span<const std::uint8_t>)>& take);

// A short English text for an error of `read_whole_file`, for logs and error lines.
std::string read_error_text(int error);

}  // namespace tarnwick::config
