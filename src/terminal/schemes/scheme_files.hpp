#pragma once
// The user's scheme files: one TOML file per scheme in the "schemes" folder of the data
// directory. Their exact text, how they are read, the file name a scheme gets, saving with
// collision handling, loading a whole folder, and the rule for a free display name.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "config/io_error.hpp"
#include "terminal/schemes/user_scheme.hpp"

namespace tarnwick::schemes {

// Scheme and colour files are a few kilobytes; anything this large is something else.
inline constexpr std::size_t kMaxSchemeBytes = std::size_t{4} << 20;

// The whole content of a regular file of at most `kMaxSchemeBytes`, or why it cannot be read
// (a pipe, a device or a folder is refused without waiting).
base::Result<std::string, SchemeError> read_whole(const std::filesystem::path& path);

// The data directory joined with "schemes"; nothing is created.
std::filesystem::path dir(const std::filesystem::path& data_dir);

// The scheme's name made safe as a file name (separators, control characters and the characters
// other systems refuse become "_"; never hidden, never empty), with ".toml" appended.
std::string file_name(std::string_view name);

// The whole text of the scheme's file.
std::string to_toml(const UserScheme& scheme);
// Reads the text of a scheme file; the result has no `file`. A colour that does not read counts
// as absent; the first required colour absent is the error, then a missing name.
base::Result<UserScheme, SchemeError> parse(std::string_view text);

// Writes the scheme into `folder` (made when missing): over its own file, else into the first
// free name of "<name>.toml", "<name> (2).toml", ...; after a move to another name the old file
// is removed. Files are replaced whole. The path written, or the first failure.
base::Result<std::filesystem::path, config::IoError> save(const std::filesystem::path& folder,
                                                          const UserScheme& scheme);

struct Loaded {
  std::vector<UserScheme> schemes;  // by lower-cased name, each with its `file`
  std::vector<std::pair<std::filesystem::path, SchemeError>> problems;  // in listing order
};
// Every "*.toml" of the folder; a folder that cannot be listed is empty.
Loaded load_all(const std::filesystem::path& folder);

// The trimmed name when it is free, else "name (2)", "name (3)" ...: the first candidate that
// equals none of `chosen` (ASCII case aside) and that `usable` accepts.
std::string unique_name(std::string_view name, const std::vector<std::string>& chosen,
                        const std::function<bool(std::string_view)>& usable);

}  // namespace tarnwick::schemes
