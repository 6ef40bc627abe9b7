#pragma once

// The icon set the program draws with now: the interface pack and style, and the file pack
// ("" for plain). One process-wide value behind a read-write lock: the asset source and every
// view that names an icon read it, applying the settings writes it.

#include <string>

namespace tarnwick::icons {

struct Choice {
  std::string pack = "tarnwick";
  std::string style = "regular";
  std::string files;  // a FILE_PACKS id, or empty for plain
  bool operator==(const Choice&) const = default;
};

Choice current();
void set_current(Choice choice);
// The choice the settings ask for: a pack and file pack that exist, and a style the pack has;
// anything unknown falls back to the built-in icons and plain file icons.
Choice choose(const std::string& pack, const std::string& style, const std::string& files);

}  // namespace tarnwick::icons
