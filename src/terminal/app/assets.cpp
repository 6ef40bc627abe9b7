/*
 * Turns icon names into asset paths and asset paths back into SVG text held in memory. The path
 * makers pass their arguments on to the icon library, and `use_icons` sets the choice that
 * `icon_path` follows. `Assets::load` goes the other way: it takes a path apart, checks its
 * segments and asks the named pack for the drawing. An interface icon that its pack cannot supply
 * falls back to the constant table of strokes here, while a file icon has no such fallback.
 * `Assets::list` offers the names of that same table.
 */
#include "terminal/app/assets.hpp"

#include "icons/current.hpp"
#include "icons/files.hpp"
#include "icons/pack.hpp"
#include "icons/paths.hpp"

namespace tarnwick::app::assets {

namespace {

// Each drawing is one path of round 1.4 px strokes in a 16 x 16 box, so every icon tints and
// scales the same way.
const std::vector<BuiltinIcon> TABLE = {
    {"terminal", "M2.5 3.5H13.5V12.5H2.5ZM4.5 6L6.5 8L4.5 10M8 10.5H11"},
    {"folder", "M2 4.5V12.5H14V5.5H8L6.5 3.5H2.5Z"},
    {"file", "M4 2H9.5L12 4.5V14H4ZM9.5 2V4.5H12"},
    {"globe",
     "M8 2A6 6 0 1 0 8 14A6 6 0 1 0 8 2ZM2 8H14M8 2C5.5 5 5.5 11 8 14M8 2C10.5 5 10.5 11 8 14"},
    {"sparkle", "M8 2L9.3 6.7L14 8L9.3 9.3L8 14L6.7 9.3L2 8L6.7 6.7Z"},
    {"activity", "M2 8H5L6.5 4L9.5 12L11 8H14"},
    {"plus", "M8 3.5V12.5M3.5 8H12.5"},
    {"x", "M5 5L11 11M11 5L5 11"},
    {"play", "M5 3.5V12.5L12.5 8Z"},
    {"stop", "M4.5 4.5H11.5V11.5H4.5Z"},
    {"cut",
     "M5 5A1.8 1.8 0 1 0 5 1.4A1.8 1.8 0 1 0 5 5ZM5 14.6A1.8 1.8 0 1 0 5 11A1.8 1.8 0 1 0 5 "
     "14.6ZM6.4 4.2L13 12M6.4 11.8L13 4"},
    {"select-all",
     "M2.5 2.5H4M6 2.5H10M12 2.5H13.5V4M13.5 6V10M13.5 12V13.5H12M10 13.5H6M4 13.5H2.5V12M2.5 "
     "10V6M2.5 4V2.5M5.5 5.5H10.5V10.5H5.5Z"},
    {"nut",
     "M8 1.8L13.4 4.9V11.1L8 14.2L2.6 11.1V4.9ZM8 5.8A2.2 2.2 0 1 0 8 10.2A2.2 2.2 0 1 0 8 5.8Z"},
    {"search", "M7 2.5A4.5 4.5 0 1 0 7 11.5A4.5 4.5 0 1 0 7 2.5ZM10.3 10.3L13.5 13.5"},
    {"bolt", "M9 1.5L3.5 9H8L7 14.5L12.5 7H8Z"},
    {"chevron", "M4.5 6.5L8 10L11.5 6.5"},
    {"chevron-up", "M4.5 9.5L8 6L11.5 9.5"},
    {"chevron-right", "M6.5 4.5L10 8L6.5 11.5"},
    {"tunnel", "M2 13.5V8A6 6 0 0 1 14 8V13.5ZM5 13.5V8A3 3 0 0 1 11 8V13.5"},
    {"pencil", "M10.5 2.5L13.5 5.5L5.5 13.5H2.5V10.5ZM9 4L12 7"},
    {"clock", "M8 2A6 6 0 1 0 8 14A6 6 0 1 0 8 2ZM8 4.5V8L10.5 9.5"},
    {"arrow-up", "M8 13V3M4 7L8 3L12 7"},
    {"arrow-left", "M13 8H3M7 4L3 8L7 12"},
    {"arrow-right", "M3 8H13M9 4L13 8L9 12"},
    {"external", "M9.5 2.5H13.5V6.5M13.5 2.5L7.5 8.5M11.5 9.5V13.5H2.5V4.5H6.5"},
    {"upload", "M8 10.5V2.5M4.5 6L8 2.5L11.5 6M2.5 10.5V13.5H13.5V10.5"},
    {"download", "M8 2.5V10.5M4.5 7L8 10.5L11.5 7M2.5 10.5V13.5H13.5V10.5"},
    {"refresh", "M13 8A5 5 0 1 1 11.5 4.5M13 2.5V5.5H10"},
    {"eye",
     "M1.5 8C3.5 4.5 12.5 4.5 14.5 8C12.5 11.5 3.5 11.5 1.5 8ZM8 6.2A1.8 1.8 0 1 0 8 9.8A1.8 1.8 0 "
     "1 0 8 6.2Z"},
    {"eye-off", "M1.5 8C3.5 4.5 12.5 4.5 14.5 8C12.5 11.5 3.5 11.5 1.5 8ZM2.5 2.5L13.5 13.5"},
    {"min", "M4 8H12"},
    {"max", "M4 4H12V12H4Z"},
    {"restore", "M4 6H10V12H4ZM6 6V4H12V10H10"},
    {"server", "M2.5 2.5H13.5V7H2.5ZM2.5 9H13.5V13.5H2.5ZM5 4.75H5.01M5 11.25H5.01"},
    {"layout", "M2.5 2.5H13.5V13.5H2.5ZM8 2.5V13.5"},
    {"check", "M3.5 8.5L6.5 11.5L12.5 4.5"},
    {"panel-left", "M2.5 2.5H13.5V13.5H2.5ZM6 2.5V13.5"},
    {"panel-right", "M2.5 2.5H13.5V13.5H2.5ZM10 2.5V13.5"},
    {"wrap", "M2.5 4H13.5M2.5 8H11A2 2 0 0 1 11 12H8M9.5 10.5L8 12L9.5 13.5M2.5 12H5.5"},
    {"image", "M2.5 2.5H13.5V13.5H2.5ZM2.5 11L6 7.5L9 10.5L10.5 9L13.5 12M10.5 5.5H10.51"},
    {"fit", "M2.5 6V2.5H6M10 2.5H13.5V6M13.5 10V13.5H10M6 13.5H2.5V10"},
    {"split-right", "M2.5 2.5H13.5V13.5H2.5ZM8 2.5V13.5"},
    {"split-down", "M2.5 2.5H13.5V13.5H2.5ZM2.5 8H13.5"},
    {"copy", "M5.5 5.5H13.5V13.5H5.5ZM10.5 5.5V2.5H2.5V10.5H5.5"},
    {"paste", "M5.5 2.5H10.5V4.5H5.5ZM5.5 3.5H3.5V13.5H12.5V3.5H10.5"},
    {"lock", "M3.5 7.5H12.5V13.5H3.5ZM5.5 7.5V5A2.5 2.5 0 0 1 10.5 5V7.5"},
    {"unlock", "M3.5 7.5H12.5V13.5H3.5ZM5.5 7.5V5A2.5 2.5 0 0 1 10.3 4"},
    {"home", "M2.5 7.5L8 2.5L13.5 7.5M4 6.5V13.5H12V6.5"},
    {"chart", "M2.5 2.5V13.5H13.5M5.5 11V8M8.5 11V5M11.5 11V7"},
    {"book",
     "M8 4C6.5 2.8 4.5 2.5 2.5 2.8V12.8C4.5 12.5 6.5 12.8 8 14C9.5 12.8 11.5 12.5 13.5 "
     "12.8V2.8C11.5 2.5 9.5 2.8 8 4ZM8 4V14"},
    {"cloud", "M4.5 12.5A3 3 0 0 1 4.8 6.5A3.8 3.8 0 0 1 12 6A3.3 3.3 0 0 1 11.5 12.5Z"},
    {"database",
     "M2.5 4C2.5 1.8 13.5 1.8 13.5 4V12C13.5 14.2 2.5 14.2 2.5 12ZM2.5 4C2.5 6.2 13.5 6.2 13.5 "
     "4M2.5 8C2.5 10.2 13.5 10.2 13.5 8"},
    {"box", "M8 1.8L13.5 4.8V11.2L8 14.2L2.5 11.2V4.8ZM2.5 4.8L8 7.8L13.5 4.8M8 7.8V14.2"},
    {"bug",
     "M5.5 6.5A2.5 2.5 0 0 1 10.5 6.5V10A2.5 2.5 0 0 1 5.5 10ZM5.5 8H2.5M10.5 8H13.5M6 4L4.5 "
     "2.5M10 4L11.5 2.5M5.5 11L3 13M10.5 11L13 13"},
    {"mail", "M2.5 3.5H13.5V12.5H2.5ZM2.5 4L8 8.5L13.5 4"},
    {"chat", "M2.5 3H13.5V11H7L4 13.5V11H2.5Z"},
    {"star", "M8 2L9.8 5.8L14 6.3L10.9 9.1L11.7 13.3L8 11.2L4.3 13.3L5.1 9.1L2 6.3L6.2 5.8Z"},
    {"link",
     "M6.5 9.5L9.5 6.5M7 4.5L8.5 3A2.8 2.8 0 0 1 13 7.5L11.5 9M9 11.5L7.5 13A2.8 2.8 0 0 1 3 "
     "8.5L4.5 7"},
    {"shield", "M8 1.8L13 3.8V8C13 11 10.8 13 8 14.2C5.2 13 3 11 3 8V3.8Z"},
    {"cpu",
     "M4.5 4.5H11.5V11.5H4.5ZM6.5 6.5H9.5V9.5H6.5ZM6.5 2V4.5M9.5 2V4.5M6.5 11.5V14M9.5 11.5V14M2 "
     "6.5H4.5M2 9.5H4.5M11.5 6.5H14M11.5 9.5H14"},
    {"monitor", "M2 2.5H14V10.5H2ZM5.5 13.5H10.5M8 10.5V13.5"},
    {"gauge", "M2.5 11A5.5 5.5 0 1 1 13.5 11M8 10.5L11 6"},
    {"code", "M5.5 4.5L2 8L5.5 11.5M10.5 4.5L14 8L10.5 11.5M9 3L7 13"},
    {"bell", "M4 11V7A4 4 0 0 1 12 7V11L13.5 12.5H2.5ZM6.5 14H9.5"},
    {"list", "M5.5 4H13.5M5.5 8H13.5M5.5 12H13.5M2.5 4H2.51M2.5 8H2.51M2.5 12H2.51"},
    {"calendar", "M2.5 3.5H13.5V13.5H2.5ZM2.5 6.5H13.5M5.5 2V4.5M10.5 2V4.5"},
    {"pin", "M6 2.5H10L9.5 6.5L11.5 9H4.5L6.5 6.5ZM8 9V14"},
    {"users",
     "M6 3A2.3 2.3 0 1 0 6 7.6A2.3 2.3 0 1 0 6 3ZM1.8 13.5C2.2 10.8 9.8 10.8 10.2 13.5M10.5 "
     "3.2A2.2 2.2 0 0 1 10.5 7.4M12 10.2C13.3 10.7 14 11.8 14.2 13.5"},
    {"branch",
     "M5 2.5V13.5M5 13.5H5.01M11 5A1.5 1.5 0 1 0 11 2A1.5 1.5 0 1 0 11 5ZM11 5C11 9 5 8 5 11"},
    {"grip", "M6 4H6.01M10 4H10.01M6 8H6.01M10 8H10.01M6 12H6.01M10 12H10.01"},
    {"help",
     "M8 2A6 6 0 1 0 8 14A6 6 0 1 0 8 2ZM6.2 6.3A1.9 1.9 0 1 1 8.6 8.1C8.1 8.4 8 8.8 8 9.3M8 "
     "11.5H8.01"},
    {"key", "M5.5 7A3 3 0 1 0 5.5 13A3 3 0 1 0 5.5 7ZM7.6 7.9L13.5 2M11 4.5L13 6.5M9.5 6L11 7.5"},
    {"palette",
     "M8 2A6 6 0 0 0 8 14C9.5 14 9.5 12.5 8.8 11.8C8 11 8.5 9.5 10 9.5H12A2 2 0 0 0 14 7.5C14 4.5 "
     "11.3 2 8 2ZM5 7.5H5.01M7 4.8H7.01M10 5H10.01"},
    {"keyboard", "M1.5 4.5H14.5V11.5H1.5ZM4 7H4.01M6.5 7H6.51M9 7H9.01M11.5 7H11.51M5 9.5H11"},
    {"sliders", "M2.5 4.5H13.5M2.5 11.5H13.5M5.5 3V6M10.5 10V13"},
    {"info", "M8 2A6 6 0 1 0 8 14A6 6 0 1 0 8 2ZM8 7.5V11M8 5H8.01"},
    {"mini", "M2.5 3.5H13.5V12.5H2.5ZM7.5 8H11.5V11H7.5Z"},
    {"workbench", "M2.5 3.5H13.5V12.5H2.5ZM2.5 6H13.5M6 6V12.5"},
    {"file-code", "M4 2H9.5L12 4.5V14H4ZM7 8L5.5 9.5L7 11M9 8L10.5 9.5L9 11"},
    {"file-script", "M4 2H9.5L12 4.5V14H4ZM6 8.5L7.5 10L6 11.5M8.5 11.5H10.5"},
    {"file-text", "M4 2H9.5L12 4.5V14H4ZM6 7.5H10M6 9.5H10M6 11.5H8.5"},
    {"file-data",
     "M4 2H9.5L12 4.5V14H4ZM6.5 7.5C5.8 7.5 6.2 9.5 5.5 9.5C6.2 9.5 5.8 11.5 6.5 11.5M9.5 7.5C10.2 "
     "7.5 9.8 9.5 10.5 9.5C9.8 9.5 10.2 11.5 9.5 11.5"},
    {"file-config",
     "M4 2H9.5L12 4.5V14H4ZM8 8.2A1.3 1.3 0 1 0 8 10.8A1.3 1.3 0 1 0 8 8.2ZM8 6.8V7.4M8 "
     "11.6V12.2M5.9 9.5H6.5M9.5 9.5H10.1"},
    {"file-image", "M4 2H9.5L12 4.5V14H4ZM4 12L6.5 9.5L8.5 11.5L9.5 10.5L12 13"},
    {"file-video", "M4 2H9.5L12 4.5V14H4ZM7 8V11.5L9.8 9.75Z"},
    {"file-audio", "M4 2H9.5L12 4.5V14H4ZM7.5 11.5A1 1 0 1 1 7.5 11.49ZM8.5 11.5V7.5L10 7"},
    {"file-archive", "M4 2H9.5L12 4.5V14H4ZM7 2V3M7 4.5V5.5M7 7V8M6.3 9.5H7.7V11.5H6.3Z"},
    {"file-table", "M4 2H9.5L12 4.5V14H4ZM5.5 7.5H10.5V12H5.5ZM5.5 9.75H10.5M8 7.5V12"},
    {"file-key",
     "M4 2H9.5L12 4.5V14H4ZM7 8.3A1.2 1.2 0 1 0 7 10.7A1.2 1.2 0 1 0 7 8.3ZM8.2 9.5H10.5M9.8 "
     "9.5V10.8"},
    {"file-db",
     "M4 2H9.5L12 4.5V14H4ZM5.8 8C5.8 7 10.2 7 10.2 8V11.5C10.2 12.5 5.8 12.5 5.8 11.5ZM5.8 8C5.8 "
     "9 10.2 9 10.2 8"},
    {"file-log",
     "M4 2H9.5L12 4.5V14H4ZM6 7.5H6.01M6 9.5H6.01M6 11.5H6.01M7.8 7.5H10M7.8 9.5H10M7.8 11.5H10"},
    {"file-binary", "M4 2H9.5L12 4.5V14H4ZM6 7.5V10M6 11.5V12M9 7.5V8M9 9.5V12M7.5 7.5V12"},
    {"file-font", "M4 2H9.5L12 4.5V14H4ZM6 12L8 7L10 12M6.8 10.3H9.2"},
};

// `substr` clamps the count, so a string shorter than the prefix just compares unequal; no length
// check is needed here, unlike in `ends_with`.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The size test has to come first: with a suffix longer than the string the unsigned subtraction
// would wrap, and `substr` would throw for a start past the end.
bool ends_with(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Keeps empty pieces, so "a//b" gives "a", "" and "b", and an empty string gives one empty piece.
// `load` relies on this to notice doubled slashes. The pieces are views into `s` and must not
// outlive its characters.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    auto at = s.find(sep, start);
    out.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    // Tested after the push, so the piece behind the last separator is kept and the result has at
    // least one element.
    if (at == std::string_view::npos) return out;
    // May equal `s.size()` when the string ends in a separator; `substr` allows that start and
    // yields the empty last piece.
    start = at + 1;
  }
}

// A path segment that names nothing: the asset source reads no files, but a path that climbs
// or skips a level is never an icon.
bool bad_segment(std::string_view s) { return s.empty() || s == "." || s == ".."; }

}  // namespace

// The reference stays valid for the whole run, but the table is filled during static
// initialisation, so the static initialisers of other source files must not call this.
const std::vector<BuiltinIcon>& builtin() { return TABLE; }

// Searches the table from the front and wraps the first match in a complete document. The name is
// only compared and never written into the markup, so a caller may pass any text.
std::optional<std::string> builtin_svg(std::string_view name) {
  for (const auto& icon : TABLE) {
    if (icon.name != name) continue;
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
        "viewBox=\"0 0 16 16\" fill=\"none\"><path d=\"";
    // Inserted without escaping, which works because the table's paths hold only letters, digits,
    // dots and spaces. A new entry must not contain a quote or an angle bracket, or the attribute
    // would end early.
    svg += icon.path;
    svg +=
        "\" stroke=\"black\" stroke-width=\"1.4\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\"/></svg>";
    return svg;
  }
  return std::nullopt;
}

std::string pack_icon_path(std::string_view pack, std::string_view style, std::string_view name) {
  return icons::pack_icon_path(pack, style, name);
}

std::string icon_path(std::string_view name) { return icons::icon_path(name); }

// An empty result may be handed straight to `Assets::load`: it matches neither prefix there and
// gives none.
std::string pack_file_icon_path(std::string_view pack, std::string_view file, bool folder,
                                bool light) {
  return icons::pack_file_icon_path(pack, file, folder, light);
}

// Affects only paths made afterwards. Those already handed out are plain strings that keep their
// old pack and style, so a view has to ask `icon_path` again to show the new choice.
void use_icons(const config::settings::Icons& chosen) {
  icons::set_current(icons::choose(chosen.pack, chosen.style, chosen.files));
}

// The prefix decides which of two grammars applies, and a path that fails its grammar gives none.
// The result is a copy that the caller owns.
std::optional<std::string> Assets::load(std::string_view path) {
  constexpr std::string_view files = "file-icons/", ui = "icons/", svg = ".svg", light = "light/";
  if (starts_with(path, files)) {
    if (!ends_with(path, svg) || path.size() < files.size() + svg.size()) return std::nullopt;
    // Cuts off prefix and extension: "file-icons/p/light/x.svg" has 24 characters, less 11 and 4
    // leaves the 9 of "p/light/x". The first slash then parts the pack "p" from "light/x".
    auto rest = path.substr(files.size(), path.size() - files.size() - svg.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const icons::FilePack* p = icons::files::file_pack(rest.substr(0, slash));
    if (!p) return std::nullopt;
    std::string_view icon = rest.substr(slash + 1);
    // Only "light/" with its slash marks a light drawing; "file-icons/p/light.svg" asks for an
    // ordinary icon named "light".
    const bool is_light = starts_with(icon, light);
    if (is_light) icon.remove_prefix(light.size());
    // Checked after the light prefix is gone, so what remains must be a single segment: "light/"
    // alone leaves an empty name, and "light/light/x" leaves "light/x"; both are refused.
    if (bad_segment(icon) || icon.find('/') != std::string_view::npos) return std::nullopt;
    if (auto found = p->svg(icon, is_light)) return std::string(*found);
    return std::nullopt;
  }
  if (!starts_with(path, ui) || !ends_with(path, svg) || path.size() < ui.size() + svg.size())
    return std::nullopt;
  // "icons/tarnwick/regular/plus.svg" becomes "tarnwick", "regular" and "plus".
  auto parts = split(path.substr(ui.size(), path.size() - ui.size() - svg.size()), '/');
  // Must run before the lookups: otherwise a path such as "icons/../regular/plus.svg" would merely
  // count as an unknown pack and still get the built-in drawing.
  for (auto part : parts)
    if (bad_segment(part)) return std::nullopt;
  // The short form "icons/plus.svg" names no pack and goes directly to the table.
  if (parts.size() == 1) return builtin_svg(parts[0]);
  // Pack, style and name are needed together; two segments, or four and more, name nothing.
  if (parts.size() != 3) return std::nullopt;
  if (const icons::Pack* p = icons::pack(parts[0])) {
    if (auto found = p->svg(parts[1], parts[2])) return std::string(*found);
  }
  // Reached both when the pack is unknown and when it lacks this style or name. The style is
  // dropped here, as the table has one drawing for each name, and a name missing from the table
  // too gives none.
  return builtin_svg(parts[2]);
}

// Trailing slashes are ignored, so "icons" and "icons/" list the same. Any other folder gives an
// empty list, "file-icons" and a pack's own folder included.
std::vector<std::string> Assets::list(std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  std::vector<std::string> out;
  if (folder != "icons") return out;
  // Names come from the built-in table, not from the chosen pack, so icons that only the pack has
  // are not listed. The paths follow the current choice and change after `use_icons`.
  for (const auto& icon : TABLE) out.push_back(icon_path(icon.name));
  return out;
}

}  // namespace tarnwick::app::assets
