/*
 * Joins pack, style and icon names into asset paths, taking the pieces from its arguments, the
 * current choice or a file pack's lookups.
 */
#include "icons/paths.hpp"

#include "icons/current.hpp"
#include "icons/files.hpp"

namespace tarnwick::icons {

std::string pack_icon_path(std::string_view pack, std::string_view style, std::string_view name) {
  std::string out = "icons/";
  out += pack;
  out += '/';
  out += style;
  out += '/';
  out += name;
  out += ".svg";
  return out;
}

std::string icon_path(std::string_view name) {
  // One copy of the choice supplies both parts, so pack and style belong together.
  const Choice c = current();
  return pack_icon_path(c.pack, c.style, name);
}

std::string pack_file_icon_path(std::string_view pack, std::string_view file, bool folder,
                                bool light) {
  const FilePack* p = files::file_pack(pack);
  if (!p) return {};
  const std::string_view icon = p->icon(file, folder, light);
  std::string out = "file-icons/";
  out += p->id;
  out += '/';
  // An icon with its own light name, such as scons_light in the material pack, has no light
  // drawing and so gets no "light/".
  if (light && p->has_light(icon)) out += "light/";
  out += icon;
  out += ".svg";
  return out;
}

}  // namespace tarnwick::icons
