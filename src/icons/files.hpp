#pragma once

// The colour file-icon sets carried in the executable: each tells files apart by exact name and
// by extension, folders by name, with kind and default icons behind them; its drawings keep
// their own colours. "plain" is no pack: callers then draw the kind as an interface icon.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick::icons {

namespace files {

using Map = std::unordered_map<std::string_view, std::string_view>;

// The parsed form of one file pack; [0] is the regular variant, [1] the light one.
struct Index {
  std::array<Map, 2> icons, names, exts, dirs;
  Map types;
  std::array<std::optional<std::string_view>, 2> default_file, default_dir;
};

}  // namespace files

struct FilePack {
  std::string_view id;
  std::string_view name;
  std::string_view version;
  std::string_view license;
  std::string_view homepage;
  std::size_t slot = 0;  // position in `FILE_PACKS`

  std::string_view index() const;
  // The icon name for a file or folder; empty when the pack has no default of the needed kind.
  std::string_view icon(std::string_view name, bool folder, bool light) const;
  // The drawing of an icon: with `light`, its light drawing when there is one.
  std::optional<std::string_view> svg(std::string_view icon, bool light) const;
  bool has_light(std::string_view icon) const;

  static files::Index build(std::string_view text);
};

inline constexpr std::array<FilePack, 2> FILE_PACKS = {{
    {"material", "Material Icon Theme", "5.38.1", "MIT",
     "https://github.com/material-extensions/vscode-material-icon-theme", 0},
    {"seti", "Seti UI", "1.11.3", "MIT", "https://github.com/jesseweed/seti-ui", 1},
}};

namespace files {

// The member of `FILE_PACKS` with exactly this id; none for "plain" and anything else.
const FilePack* file_pack(std::string_view id);
// The indexes of all file packs in the order of `FILE_PACKS`, built on the first call.
const std::vector<Index>& all();
int builds();

}  // namespace files
}  // namespace tarnwick::icons
