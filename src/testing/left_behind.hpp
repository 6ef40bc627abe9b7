#pragma once

// What a test left in a folder it shares with every other test run at the same time (the
// login's home, where uploads into shared folders stage and the shell probe makes its file):
// an entry that another run makes and removes a moment later is not this test's leftover, so
// one counts only when it stays.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tarnwick::testing {

// The names in `folder` that start with `prefix`.
std::set<std::string> entries_with(const std::filesystem::path& folder, const std::string& prefix);

// The names in `folder` that start with `prefix`, were not in `before`, and are still there
// after up to 20 s of waiting for them to go.
std::vector<std::string> left_behind(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::set<std::string>& before);

}  // namespace tarnwick::testing
