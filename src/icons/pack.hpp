#pragma once

// The interface icon packs carried in the executable: each is a text index of one SVG document
// per style and icon name, parsed once per process into maps of views into that text. Nothing
// here draws or reads a file.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnwick::icons {

struct Pack {
  std::string_view id;
  std::string_view name;
  std::string_view version;
  std::string_view license;
  std::string_view homepage;
  std::span<const std::string_view> styles;  // never empty; the first is the default
  std::size_t slot = 0;                      // which embedded text is the index

  // The pack's index text, as the generator wrote it.
  std::string_view index() const;
  // The asked style when the pack has it, else the pack's first style.
  std::string_view style(std::string_view asked) const;
  // The drawing of `name` in `style`, else in the pack's first style; none when it has neither.
  std::optional<std::string_view> svg(std::string_view style, std::string_view name) const;
};

// (style, icon name) to the SVG text, all views into the index text.
struct KeyHash {
  std::size_t operator()(const std::pair<std::string_view, std::string_view>& k) const {
    const std::size_t a = std::hash<std::string_view>{}(k.first);
    return a ^
           (std::hash<std::string_view>{}(k.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};
using PackMap =
    std::unordered_map<std::pair<std::string_view, std::string_view>, std::string_view, KeyHash>;

// One index text read into its map: comment and malformed lines skipped, a later record of the
// same style and name winning.
PackMap read_pack_index(std::string_view text);
// The maps of all packs in the order of `PACKS`; each is built once per process, on the first
// lookup in its pack.
const std::vector<PackMap>& pack_index();
// How many times this pack's map was built in this process (once at most).
int pack_index_builds(const Pack& p);

namespace detail {
inline constexpr std::string_view R[] = {"regular"};
inline constexpr std::string_view PHOSPHOR[] = {"regular", "thin", "light",
                                                "bold",    "fill", "duotone"};
inline constexpr std::string_view RF[] = {"regular", "fill"};
inline constexpr std::string_view MATERIAL[] = {"regular", "rounded",      "sharp",
                                                "fill",    "rounded-fill", "sharp-fill"};
inline constexpr std::string_view F[] = {"fill"};
inline constexpr std::string_view IONICONS[] = {"regular", "fill", "sharp"};
}  // namespace detail

inline constexpr std::array<Pack, 18> PACKS = {{
    {"lucide", "Lucide", "1.48.0", "ISC", "https://lucide.dev", detail::R, 0},
    {"tabler", "Tabler Icons", "3.48.0", "MIT", "https://tabler.io/icons", detail::R, 1},
    {"phosphor", "Phosphor", "2.1.1", "MIT", "https://phosphoricons.com", detail::PHOSPHOR, 2},
    {"fluent", "Fluent UI System Icons", "1.1.343", "MIT",
     "https://github.com/microsoft/fluentui-system-icons", detail::RF, 3},
    {"material", "Material Symbols", "0.47.5", "Apache-2.0", "https://fonts.google.com/icons",
     detail::MATERIAL, 4},
    {"codicons", "Codicons", "0.0.45", "CC-BY-4.0", "https://github.com/microsoft/vscode-codicons",
     detail::R, 5},
    {"octicons", "Octicons", "19.38.0", "MIT", "https://primer.style/octicons", detail::R, 6},
    {"iconoir", "Iconoir", "7.12.1", "MIT", "https://iconoir.com", detail::R, 7},
    {"bootstrap", "Bootstrap Icons", "1.13.1", "MIT", "https://icons.getbootstrap.com", detail::R,
     8},
    {"fontawesome", "Font Awesome Free", "7.3.1", "CC-BY-4.0", "https://fontawesome.com", detail::F,
     9},
    {"carbon", "Carbon", "11.89.0", "Apache-2.0", "https://carbondesignsystem.com", detail::R, 10},
    {"ionicons", "Ionicons", "8.1.0", "MIT", "https://ionic.io/ionicons", detail::IONICONS, 11},
    {"pixelarticons", "Pixelarticons", "2.4.1", "MIT", "https://pixelarticons.com", detail::R, 12},
    {"antd", "Ant Design Icons", "4.6.0", "MIT", "https://ant.design/components/icon", detail::R,
     13},
    {"tdesign", "TDesign Icons", "0.4.0", "MIT", "https://tdesign.tencent.com", detail::R, 14},
    {"mingcute", "MingCute", "2.9.72", "Apache-2.0", "https://www.mingcute.com", detail::RF, 15},
    {"hugeicons", "Hugeicons", "4.3.5", "MIT", "https://hugeicons.com", detail::R, 16},
    {"mynaui", "Myna UI Icons", "0.4.11", "MIT", "https://mynaui.com", detail::RF, 17},
}};

// The member of `PACKS` with exactly this id; none for anything else, the built-in "tarnwick"
// included.
const Pack* pack(std::string_view id);

}  // namespace tarnwick::icons
