#pragma once

// Owner-only files: the vault and the device key. Both are replaced through a temporary sibling
// and a rename, so a reader sees the old file or the new one, never a torn one.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"

namespace tarnwick::vault {

// Creates or truncates `path`, sets mode 0600 (also on a file that was there before), writes
// everything and flushes it to disk. A symbolic link at `path` is refused rather than followed.
base::Result<void, std::error_code> write_private(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes);

// write_private to `temp`, rename it onto `path`, then flush the folder (that last step's
// failure is ignored: the new file is in place either way).
base::Result<void, std::error_code> replace_private(const std::filesystem::path& path,
                                                    const std::filesystem::path& temp,
                                                    std::span<const std::uint8_t> bytes);

void sync_parent(const std::filesystem::path& path) noexcept;

// The whole file, in a buffer that is wiped when dropped, read as every outside file is (a pipe,
// a device or a folder is refused; no more than `limit` bytes). ENOENT comes back as an error
// like every other failure; callers decide what a missing file means.
base::Result<base::SecretBytes, std::error_code> read_all(const std::filesystem::path& path,
                                                          std::size_t limit);

}  // namespace tarnwick::vault
