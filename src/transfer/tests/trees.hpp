#pragma once

// A folder tree as sorted lines, for comparing what a transfer left on disk: "path/" for
// folders, "path=content" for files, "path->target" for links; hidden part files show too.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/process.hpp"

namespace tarnwick::transfer::test {

inline std::vector<std::string> tree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  if (!fs::exists(fs::symlink_status(root))) return {"(missing)"};
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    auto rel = it->path().lexically_relative(root).string();
    if (it->is_symlink())
      out.push_back(rel + "->" + fs::read_symlink(it->path()).string());
    else if (it->is_directory())
      out.push_back(rel + "/");
    else
      out.push_back(rel + "=" + tarnwick::testing::read_file(it->path()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tarnwick::transfer::test
