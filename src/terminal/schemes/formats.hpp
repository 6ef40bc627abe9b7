#pragma once
// Scheme files of other terminals read for import, and the Windows Terminal export. The kind of
// a file is told from its extension and its first characters; every reader collects colours
// into a `Found` and completes them the same way, so defaults and errors agree across kinds.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "terminal/schemes/user_scheme.hpp"

namespace tarnwick::schemes::formats {

enum class SchemeFormat : uint8_t {
  Native = 0,
  WindowsTerminal = 1,
  ITerm2 = 2,
  PaletteLines = 3,
  Kitty = 4,
  Alacritty = 5,
};
// The name of the kind of file, as the import dialog shows it beside each scheme found.
std::string_view label(SchemeFormat format);

// What one file gave: one scheme, or one per readable scheme of a Windows Terminal file.
struct FileSchemes {
  SchemeFormat format = SchemeFormat::Native;
  std::vector<UserScheme> schemes;
};

// Reads the file whole (invalid UTF-8 replaced) and hands it to `read` with its lower-cased last
// extension and its stem.
base::Result<FileSchemes, SchemeError> read_file(const std::filesystem::path& path);
// `extension` is lower case without the dot; `stem` names a scheme whose file carries no name.
base::Result<FileSchemes, SchemeError> read(std::string_view text, std::string_view extension,
                                            std::string_view stem);

// Dotted keys ("colors.primary.background") to their texts.
using KeyMap = std::map<std::string, std::string, std::less<>>;

// The readers of the single kinds.
base::Result<UserScheme, SchemeError> iterm2(std::string_view text, std::string_view stem);
base::Result<UserScheme, SchemeError> alacritty(const KeyMap& map, std::string_view stem);
base::Result<UserScheme, SchemeError> kitty(std::string_view text, std::string_view stem);
base::Result<UserScheme, SchemeError> palette_lines(std::string_view text, std::string_view stem);
// The string members of a TOML document's tables, flattened to dotted keys; a syntax error
// gives our words for it and its place.
base::Result<KeyMap, SchemeError> toml_map(std::string_view text);
// The simple nested mappings of YAML themes, line by line (not a YAML parser).
KeyMap yaml_map(std::string_view text);
// Windows Terminal text made plain JSON: "#" lines, comments and trailing commas blanked to
// spaces (line breaks kept), so a place in it is the same place in the file.
std::string plain_json(std::string_view text);
base::Result<std::vector<UserScheme>, SchemeError> windows_terminal(std::string_view text,
                                                                    std::string_view stem);

// The scheme as one Windows Terminal scheme object, pretty-printed, ending in a line feed.
std::string to_windows_terminal(const UserScheme& scheme);

}  // namespace tarnwick::schemes::formats
