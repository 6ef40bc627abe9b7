#pragma once

// Where this checkout and its build lie, for tests that run the built program or read files of
// the tree. Kept out of every test's compile line: a path there would make each unit of each
// checkout its own cache entry.

#include <filesystem>

namespace tarnwick::testing {

std::filesystem::path source_dir();
std::filesystem::path binary_dir();

}  // namespace tarnwick::testing
