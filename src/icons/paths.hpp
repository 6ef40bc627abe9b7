#pragma once

// The asset paths that name icons: "icons/{pack}/{style}/{name}.svg" for interface icons and
// "file-icons/{pack}/[light/]{icon}.svg" for a file pack's drawings. Every view names its icons
// this way, whatever layer it is in; the application's asset source answers the paths.

#include <string>
#include <string_view>

namespace tarnwick::icons {

// The icon in the current pack and style.
std::string icon_path(std::string_view name);
std::string pack_icon_path(std::string_view pack, std::string_view style, std::string_view name);
// The drawing a file pack gives a file or folder name; empty for an id that names no file pack,
// "plain" included. "light/" comes before an icon the pack draws again for light backgrounds.
std::string pack_file_icon_path(std::string_view pack, std::string_view file, bool folder,
                                bool light);

}  // namespace tarnwick::icons
