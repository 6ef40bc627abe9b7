#pragma once

// settings.toml as the running program knows it: the settings of the last good reading, the text
// they came from, the diagnostics, the error of a failed reading and the modification time seen.
// Saving edits only the keys that changed into the kept text, so the user's comments stay.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "config/settings.hpp"
#include "config/settings_read.hpp"

namespace tarnwick::config::settings {

struct FileTime {
  int64_t sec = 0;
  int64_t nsec = 0;
  bool operator==(const FileTime&) const = default;
};

// A settings file is a few kilobytes; a comment-heavy one stays far below this.
inline constexpr std::size_t kSettingsLimit = std::size_t{4} << 20;

class SettingsFile {
 public:
  Settings settings;
  std::filesystem::path path;
  std::string text;
  std::vector<Diagnostic> diagnostics;
  std::optional<SyntaxError> error;  // why the last reading failed (line 0 for I/O failures)
  std::optional<FileTime> modified;

  // Reads <data_dir>/settings.toml, writing the commented default file first when it is missing.
  // Never fails; problems end up in `error`.
  static SettingsFile load(const std::filesystem::path& data_dir);
  // True exactly when the reading succeeded and gave settings that differ from the previous ones.
  bool reload();
  bool changed_on_disk() const;
  // Writes the keys in which `wanted` differs from `started_from` (the copy the caller edited), so
  // a key the user changed by hand in the meantime is kept unless the caller changed it too.
  // Succeeds with the keys that found no room in the file (a value where their table would
  // go): those were not written, everything else was.
  base::Result<std::vector<std::string>, Error> save(const Settings& started_from,
                                                     const Settings& wanted);
};

// One text per changed key, in table order, then the key bindings; values that may reveal paths,
// addresses or commands are only named.
std::vector<std::string> changes(const Settings& old, const Settings& now);
// Bindings added or changed (ascending command id), then removed ones (none as the combination).
std::vector<std::pair<std::string, std::optional<KeyCombo>>> key_changes(const Settings& old,
                                                                         const Settings& now);
// "label: a, b" or "label: no changes".
std::string change_log_line(std::string_view label, const std::vector<std::string>& changes);

}  // namespace tarnwick::config::settings

namespace tarnwick::config {
using settings::SettingsFile;
}  // namespace tarnwick::config
