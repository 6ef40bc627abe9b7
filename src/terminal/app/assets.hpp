#pragma once

// The program's embedded icon assets and the one way to name an interface icon: an icon name
// becomes an asset path in the chosen pack and style, and loading a path that a pack lacks falls
// back to the built-in drawing of that name. Nothing is read from disk.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.hpp"

namespace tarnwick::app::assets {

inline constexpr std::string_view DEFAULT_PACK = "tarnwick";
inline constexpr std::string_view DEFAULT_STYLE = "regular";

struct BuiltinIcon {
  std::string_view name;
  std::string_view path;  // one stroked path in a 16 x 16 box
};
// The built-in pack, in its fixed order.
const std::vector<BuiltinIcon>& builtin();
// The SVG document of a built-in icon; none for a name not in the table.
std::optional<std::string> builtin_svg(std::string_view name);

// "icons/{pack}/{style}/{name}.svg" in the current choice.
std::string icon_path(std::string_view name);
std::string pack_icon_path(std::string_view pack, std::string_view style, std::string_view name);
// "file-icons/{pack}/{icon}.svg" (with "light/" before a light drawing); empty for an id that
// names no file pack, "plain" included.
std::string pack_file_icon_path(std::string_view pack, std::string_view file, bool folder,
                                bool light);
// Sets the pack, style and file-icon pack from `[appearance.icons]`.
void use_icons(const config::settings::Icons& icons);

// The asset source: bytes of an asset path (none when there is no such asset), and the assets
// of a folder.
struct Assets {
  static std::optional<std::string> load(std::string_view path);
  static std::vector<std::string> list(std::string_view folder);
};

}  // namespace tarnwick::app::assets
