#include "icons/pack.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "icons/embedded.hpp"
#include "icons/records.hpp"

namespace tarnwick::icons {
namespace {

// Each pack's map is made on the first lookup in that pack, once, whichever thread asks first;
// the others wait, and afterwards the map is only read, so lookups take no lock. A program that
// draws one pack parses only that pack's text at start.
struct Slots {
  std::array<std::once_flag, PACKS.size()> once;
  std::vector<PackMap> maps = std::vector<PackMap>(PACKS.size());
  std::array<std::atomic<int>, PACKS.size()> builds{};
};
Slots& slots() {
  static Slots s;
  return s;
}

const PackMap& map_of(const Pack& p) {
  Slots& s = slots();
  std::call_once(s.once[p.slot], [&] {
    s.maps[p.slot] = read_pack_index(p.index());
    s.builds[p.slot].fetch_add(1);
  });
  return s.maps[p.slot];
}

}  // namespace

std::string_view Pack::index() const { return embedded(slot); }

std::string_view Pack::style(std::string_view asked) const {
  return std::find(styles.begin(), styles.end(), asked) != styles.end() ? asked : styles.front();
}

std::optional<std::string_view> Pack::svg(std::string_view style, std::string_view name) const {
  const PackMap& map = map_of(*this);
  if (auto it = map.find({style, name}); it != map.end()) return it->second;
  if (auto it = map.find({styles.front(), name}); it != map.end()) return it->second;
  return std::nullopt;
}

PackMap read_pack_index(std::string_view text) {
  PackMap map;
  for_each_record(text, [&](std::string_view style, std::string_view name, std::string_view svg) {
    map.insert_or_assign({style, name}, svg);
  });
  return map;
}

const std::vector<PackMap>& pack_index() {
  for (const Pack& p : PACKS) map_of(p);
  return slots().maps;
}

int pack_index_builds(const Pack& p) { return slots().builds[p.slot].load(); }

const Pack* pack(std::string_view id) {
  for (const Pack& p : PACKS)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace tarnwick::icons
