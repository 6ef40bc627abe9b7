#pragma once

// The three example extensions the program carries, written into the user's extensions folder on
// request. An example whose manifest is already there is left as it is, so the user's edited copy
// survives; the files are written byte for byte as the program carries them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::settings::examples {

struct Example {
  std::string_view id;
  std::vector<std::string_view> files;  // in the order they are written, the manifest first
};

// "server-status", "disk-check", "broadcast", in the order they are written.
const std::vector<Example>& all();
// The carried bytes of one file of an example; none for a name it does not carry.
std::optional<std::string> bytes(std::string_view id, std::string_view file);
// Whether the ids of installed extensions include every example.
bool all_installed(const std::vector<std::string>& ids);

// Writes every example whose extension.toml does not exist yet into `extensions_dir`. The first
// failure stops the writing and comes back as its text; what was written until then stays.
std::optional<std::string> write(const std::filesystem::path& extensions_dir);

}  // namespace tarnwick::settings::examples
