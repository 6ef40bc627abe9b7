#pragma once
// The user's own terminal schemes beside the built-in ones. Every scheme handed out here is
// interned for the rest of the process, so views, settings and the look may keep plain
// references across reloads of the registry.

#include <vector>

#include "theme/scheme.hpp"

namespace tarnwick::user_schemes {

struct Entry {
  const theme::TerminalScheme* scheme = nullptr;
};

// A lasting copy of `scheme` (its id and name texts included); never changed or freed.
const theme::TerminalScheme& intern(const theme::TerminalScheme& scheme);

// A copy of the registry's entries, in registry order, taken under its read lock.
std::vector<Entry> entries();
// Swaps the whole registry in under its write lock (what loading the schemes folder ends with).
void replace(std::vector<Entry> entries);

}  // namespace tarnwick::user_schemes
