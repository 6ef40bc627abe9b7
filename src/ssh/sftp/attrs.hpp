#pragma once

// The file attributes of the SFTP version 3 protocol: every field optional, as the server may
// send any subset.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::ssh::sftp {

struct Attrs {
  std::optional<std::uint64_t> size;
  std::optional<std::uint32_t> uid, gid;
  // The whole mode word: file type bits and permission bits.
  std::optional<std::uint32_t> permissions;
  std::optional<std::uint32_t> atime, mtime;
  std::vector<std::pair<std::string, std::string>> extended;
  bool operator==(const Attrs&) const = default;
};

// Mode bits of the file type field.
inline constexpr std::uint32_t kTypeMask = 0170000;
inline constexpr std::uint32_t kTypeFolder = 0040000;
inline constexpr std::uint32_t kTypeLink = 0120000;
inline constexpr std::uint32_t kTypeFile = 0100000;
inline constexpr std::uint32_t kPermissionMask = 07777;

}  // namespace tarnwick::ssh::sftp
