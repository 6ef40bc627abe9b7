/*
 * Parses the record text of the file packs into maps and answers from them which icon a name gets
 * and what that icon's drawing is. The indexes of all packs are made together on the first lookup
 * and kept in one static vector that is only read afterwards, so lookups on several threads need
 * no lock of their own. Keys and values are views into the embedded text, which therefore has to
 * outlive the maps.
 */
#include "icons/files.hpp"

#include <atomic>
#include <mutex>
#include <string>

#include "icons/embedded.hpp"
#include "icons/kinds.hpp"
#include "icons/records.hpp"

namespace tarnwick::icons {
namespace {

std::atomic<int> build_count{0};

constexpr std::string_view LIGHT = "light-";

// With `light`, the light map first when it has any entry; the regular map always.
std::optional<std::string_view> find(const std::array<files::Map, 2>& maps, std::string_view key,
                                     bool light) {
  if (light && !maps[1].empty()) {
    if (auto it = maps[1].find(key); it != maps[1].end()) return it->second;
  }
  if (auto it = maps[0].find(key); it != maps[0].end()) return it->second;
  return std::nullopt;
}

// A missing light default falls back to the regular one, and a missing regular one to an empty
// view.
std::string_view fallback(const std::array<std::optional<std::string_view>, 2>& d, bool light) {
  if (light && d[1]) return *d[1];
  return d[0] ? *d[0] : std::string_view{};
}

}  // namespace

std::string_view FilePack::index() const { return embedded(kFileSlots + slot); }

files::Index FilePack::build(std::string_view text) {
  files::Index ix;
  for_each_record(text, [&](std::string_view kind, std::string_view key, std::string_view value) {
    std::size_t v = 0;
    if (kind.substr(0, LIGHT.size()) == LIGHT) {
      kind.remove_prefix(LIGHT.size());
      v = 1;
    }
    if (kind == "name") {
      ix.names[v].insert_or_assign(key, value);
    } else if (kind == "ext") {
      ix.exts[v].insert_or_assign(key, value);
    } else if (kind == "dir") {
      ix.dirs[v].insert_or_assign(key, value);
    } else if (kind == "icon") {
      ix.icons[v].insert_or_assign(key, value);
    } else if (kind == "type") {
      // There is one kind map for both variants, so a "light-type" record lands here too, and a
      // later record for the same kind replaces an earlier one.
      ix.types.insert_or_assign(key, value);
    } else if (kind == "default" && key == "dir") {
      ix.default_dir[v] = value;
    } else if (kind == "default" && key == "file") {
      ix.default_file[v] = value;
    }
  });
  return ix;
}

// A file is looked up by its whole lower-cased name, then by each suffix after a dot from the
// longest (backup.tar.gz tries tar.gz before gz), then by kind, then by default. The name and
// suffix steps each try light before regular, so a regular name entry still beats a light
// extension entry.
std::string_view FilePack::icon(std::string_view name, bool folder, bool light) const {
  const files::Index& ix = files::all()[slot];
  const std::string low = lower(name);
  if (folder) {
    if (auto hit = find(ix.dirs, low, light)) return *hit;
    return fallback(ix.default_dir, light);
  }
  if (auto hit = find(ix.names, low, light)) return *hit;
  const std::string_view view = low;
  for (std::size_t dot = view.find('.'); dot != std::string_view::npos;
       dot = view.find('.', dot + 1))
    if (auto hit = find(ix.exts, view.substr(dot + 1), light)) return *hit;
  if (auto it = ix.types.find(kinds::kind_of_lower(view)); it != ix.types.end()) return it->second;
  return fallback(ix.default_file, light);
}

std::optional<std::string_view> FilePack::svg(std::string_view icon, bool light) const {
  const files::Index& ix = files::all()[slot];
  if (light) {
    if (auto it = ix.icons[1].find(icon); it != ix.icons[1].end()) return it->second;
  }
  if (auto it = ix.icons[0].find(icon); it != ix.icons[0].end()) return it->second;
  return std::nullopt;
}

bool FilePack::has_light(std::string_view icon) const {
  return files::all()[slot].icons[1].count(icon) > 0;
}

namespace files {

const FilePack* file_pack(std::string_view id) {
  for (const FilePack& p : FILE_PACKS)
    if (p.id == id) return &p;
  return nullptr;
}

const std::vector<Index>& all() {
  static std::once_flag once;
  static std::vector<Index> indexes;
  std::call_once(once, [] {
    indexes.reserve(FILE_PACKS.size());
    for (const FilePack& p : FILE_PACKS) indexes.push_back(FilePack::build(p.index()));
    // Counts whole builds, not packs, so it reads 1 once all packs are parsed.
    build_count.fetch_add(1);
  });
  return indexes;
}

int builds() { return build_count.load(); }

}  // namespace files
}  // namespace tarnwick::icons
