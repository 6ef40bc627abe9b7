/*
 * Returns the source and build folders that two compile-time macros name.
 */
#include "testing/tree.hpp"

namespace tarnwick::testing {

std::filesystem::path source_dir() { return TARNWICK_TREE_SOURCE_DIR; }
std::filesystem::path binary_dir() { return TARNWICK_TREE_BINARY_DIR; }

}  // namespace tarnwick::testing
