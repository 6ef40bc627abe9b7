/*
 * Derives the log and crash folders from the settings file's path and counts reports without
 * throwing on file errors: a folder that is missing or unreadable gives 0, and a failure midway
 * gives the count reached so far.
 */
#include "terminal/settings/folders.hpp"

#include <system_error>

namespace tarnwick::settings::folders {

namespace fs = std::filesystem;

fs::path base_of(const fs::path& settings_path) {
  auto parent = settings_path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

fs::path logs(const fs::path& base) { return base / "logs"; }
fs::path crashes(const fs::path& base) { return logs(base) / "crashes"; }

std::size_t crash_reports(const fs::path& base) {
  std::error_code ec;
  fs::directory_iterator it(crashes(base), ec);
  if (ec) return 0;
  std::size_t n = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->path().extension() == ".txt") ++n;
  }
  return n;
}

}  // namespace tarnwick::settings::folders
