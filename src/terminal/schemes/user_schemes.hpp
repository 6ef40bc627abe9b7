#pragma once
// The user's own terminal schemes beside the built-in ones, loaded from the schemes folder.
// Every terminal scheme handed out here is interned for the rest of the process, so views,
// settings and the look may keep plain references across reloads of the registry. Readers copy
// under the registry's read lock and release it at once; no operation holds both of its locks.

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/schemes/user_scheme.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::user_schemes {

using schemes::SchemeError;
using schemes::UserScheme;

struct Entry {
  const theme::TerminalScheme* scheme = nullptr;  // interned, never freed
  UserScheme user;                                // as read, with its file
};

// Reads every scheme file of the folder (bad files and schemes named like a built-in one are
// logged at warn level and left out) and swaps the whole registry in.
void load(const std::filesystem::path& folder);
// The folder of the last load; none before the first.
std::optional<std::filesystem::path> dir();
// A copy of the registry's entries, in registry order.
std::vector<Entry> entries();
// The files of the last load that gave no scheme, with why.
std::vector<std::pair<std::filesystem::path, SchemeError>> failures();

// The user schemes in registry order, then the 13 built-in ones.
std::vector<const theme::TerminalScheme*> all();
// The first scheme of `all` whose name, else whose id, equals the trimmed text (ASCII case
// aside); none for a blank text.
const theme::TerminalScheme* find(std::string_view text);
// Whether a scheme of `all` has that display name (trimmed, ASCII case aside), not counting one
// named like `own` (an edited scheme may keep its own name, also in another case).
bool name_taken(std::string_view name, std::optional<std::string_view> own = std::nullopt);
// The file of the user scheme of that name (ASCII case aside), if it has one.
std::optional<std::filesystem::path> file_of(std::string_view name);

// The terminal scheme of a user scheme ("user:" and its name as id, colours made opaque); an
// identical one made before is handed out again.
const theme::TerminalScheme& make(const UserScheme& scheme);
// An editable copy of any terminal scheme: no `based_on`, `source` or file.
UserScheme to_user(const theme::TerminalScheme& scheme);

// A lasting copy of `scheme` (its id and name texts included); never changed or freed.
const theme::TerminalScheme& intern(const theme::TerminalScheme& scheme);
// Swaps the entries in under the write lock, leaving the folder and the failures.
void replace(std::vector<Entry> entries);
// Back to the state of a process that never loaded: no entries, no failures, no folder.
void clear();

}  // namespace tarnwick::user_schemes
