#pragma once

// The colour-scheme file actions that reach the disk: a scheme exported as Windows Terminal
// JSON, and a user scheme's file deleted after a question. Files are written whole (a crash never
// leaves half a scheme) and every failure is shown in the window it came from.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "terminal/app/win.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::schemes {

// Why a file chosen for import gave no scheme.
struct SchemeError {
  enum class Kind : std::uint8_t { NotAScheme, Content, MissingColor, Unreadable } kind;
  std::string detail;  // the colour's name, or the reader's or the system's own text
};
// The text shown to the user for it.
std::string scheme_error_text(const SchemeError& error);

// A scheme found in a file, owning its texts.
struct FoundColors {
  std::string name;
  std::array<theme::Color, 16> ansi{};
  theme::Color background, foreground, cursor, selection;
};
// The schemes of a Windows Terminal file, in file order: one scheme object, a list of them, or a
// settings file with its "schemes" list. The cursor and selection colours may be missing (the
// foreground stands in); every other colour must be there.
base::Result<std::vector<FoundColors>, SchemeError> read_windows_terminal(
    const std::filesystem::path& path);

// The scheme's name made safe as a file name in the schemes folder, with ".toml" appended.
std::string file_name(std::string_view name);
// The name offered for an export: `file_name` with every ".toml" turned into ".json".
std::string export_file_name(std::string_view name);
// The scheme as a Windows Terminal "schemes" entry.
std::string to_windows_terminal(const theme::TerminalScheme& scheme);

// Writes the export to `to` (replacing a file that is there) and tells the window how it went.
void export_scheme(Shell& shell, WindowId win, const theme::TerminalScheme& scheme,
                   const std::filesystem::path& to);
// Asks before deleting the user scheme `name` stored in `file`; once accepted and deleted, the
// settings that named it fall back to the built-in defaults.
void ask_delete(Shell& shell, WindowId win, const std::string& name,
                const std::filesystem::path& file);

}  // namespace tarnwick::app::schemes
