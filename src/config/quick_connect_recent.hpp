#pragma once

// The direct connections made through quick connect without saving them, newest first,
// remembered in quick_connect.toml in the data directory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::config {

struct RecentEntry {
  std::string text;
  uint64_t at = 0;  // seconds since the Unix epoch, 0 before it
  bool operator==(const RecentEntry&) const = default;
};

struct Recent {
  static constexpr const char* kFileName = "quick_connect.toml";
  // Additions keep this many; a longer list read from the file is used as it is.
  static constexpr size_t kKeep = 10;

  std::vector<RecentEntry> recent;

  // Never fails: whatever cannot be read counts as an empty list.
  static Recent load(const std::filesystem::path& dir);
  // Refuses, without writing, while the file that failed to load at start is still in place,
  // so that a file the user can still repair is not overwritten by an empty list.
  base::Result<void, IoError> save(const std::filesystem::path& dir) const;
  // Puts `text` first, replacing any entry equal up to ASCII case.
  void add(std::string text, uint64_t at);
  // Removes the entries with exactly this text.
  void remove(std::string_view text);

  // Set by `load` when a file was there but could not be read.
  bool file_unreadable = false;

  bool operator==(const Recent&) const = default;
};

}  // namespace tarnwick::config
