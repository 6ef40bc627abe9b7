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

// Replaces `path` whole through `durable::replace`, staged in "<name>.tmp" beside the file,
// and leaves it 0600 whatever it was before. A link at `path` is written through.
base::Result<void, std::error_code> replace_private(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> bytes);

// The whole file, in a buffer that is wiped when dropped, read as every outside file is (a pipe,
// a device or a folder is refused; no more than `limit` bytes). ENOENT comes back as an error
// like every other failure; callers decide what a missing file means.
base::Result<base::SecretBytes, std::error_code> read_all(const std::filesystem::path& path,
                                                          std::size_t limit);

}  // namespace tarnwick::vault
