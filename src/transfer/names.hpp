#pragma once

// Names: the numbered variant a "keep both" answer writes under, the first free one in a
// folder, whether a name from a server may become a local name, and quoting for a POSIX shell.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::transfer {

// "report (1).pdf", "archive.tar (2).gz", ".bashrc (1)", "notes (3)".
std::string numbered(std::string_view name, std::uint32_t n);

// The first numbered name that nothing (links followed) occupies. Blocking.
std::filesystem::path free_local_name(const std::filesystem::path& dir, std::string_view name);

// One word for a POSIX shell, whatever `word` holds.
std::string sh_quote(std::string_view word);

namespace names {
// One plain name: not empty, ".", ".."; no "/" and no NUL.
bool usable(std::string_view name);
// The local name a remote one is saved under: every control and bidirectional control
// (`base::control_at`) becomes "_", so no name on this computer holds an escape, a line break
// or an override that shows it as another; every other byte stays.
std::string local(std::string_view remote);
}  // namespace names

}  // namespace tarnwick::transfer
